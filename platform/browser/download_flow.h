#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWebEngineDownloadRequest>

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
  void fail(QWebEngineDownloadRequest* download, const QString& reason);

  QHash<quint32, QPointer<QWebEngineDownloadRequest>> started_;  // transfers under way
};

}  // namespace platform
