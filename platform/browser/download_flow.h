#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWidget>

namespace platform {

// Offers every file the browser does not show as a page for saving: a save dialog in
// the user's download folder, then a progress window, then a plain message if the
// transfer fails. It belongs to the browser profile, so downloads outlive the window
// that started them.
class DownloadFlow final : public QObject {
 public:
  using QObject::QObject;

  void offer(QWebEngineDownloadRequest* download);

 private:
  void follow(QWebEngineDownloadRequest* download);
  void fail(quint32 id, const QString& reason);

  // A transfer under way and the window that follows it.
  struct Transfer {
    QPointer<QWebEngineDownloadRequest> request;
    QPointer<QWidget> progress;
    QString file;  // where the user chose to save it
  };
  QHash<quint32, Transfer> started_;
};

}  // namespace platform
