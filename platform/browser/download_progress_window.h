#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWebEngineDownloadRequest>
#include <QWidget>

namespace platform {

// A top-level window that follows one download: the bytes so far, the total where the
// server told it, and a button that cancels. It closes itself when the download ends.
class DownloadProgressWindow final : public QWidget {
 public:
  explicit DownloadProgressWindow(QWebEngineDownloadRequest* download);

 private:
  void update_progress();

  QWebEngineDownloadRequest* download_;
  QLabel* bytes_;
  QProgressBar* bar_;
  QPushButton* cancel_;
};

}  // namespace platform
