#pragma once

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

namespace platform {

// Watches the requests of one page. A file that the engine opens as a page of its own
// in a media player (an .mp4 navigated to directly) is handed to the download flow
// instead, the way a browser offers every file it does not show as a page. In offline
// mode no request reaches the network.
class MediaDownloadInterceptor final : public QWebEngineUrlRequestInterceptor {
 public:
  MediaDownloadInterceptor(QWebEnginePage* page, bool offline);

  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

 private:
  void offer(const QUrl& url);

  QPointer<QWebEnginePage> page_;
  bool offline_;
  QUrl offered_;  // the file already offered since the last page load
};

}  // namespace platform
