#pragma once

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QWebEngineDownloadRequest>
#include <QWidget>

namespace platform {

// A top-level window in the middle of the screen that follows one download: the bytes so
// far, the total where the server told it, and a button that cancels. It closes itself
// when the download ends; closing it any other way (its close box, Alt+F4, Esc) cancels
// the download, as the button does.
class DownloadProgressWindow final : public QWidget {
 public:
  explicit DownloadProgressWindow(QWebEngineDownloadRequest* download);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void update_progress();

  QPointer<QWebEngineDownloadRequest> download_;
  QLabel* bytes_;
  QProgressBar* bar_;
  QPushButton* cancel_;
};

}  // namespace platform
