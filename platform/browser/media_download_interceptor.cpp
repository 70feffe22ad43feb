#include "platform/browser/media_download_interceptor.h"

#include <QMetaObject>
#include <QStringList>

namespace platform {
namespace {

bool reaches_network(const QUrl& url) {
  static const QStringList kNetworkSchemes{"http", "https", "ftp", "ws", "wss"};
  return kNetworkSchemes.contains(url.scheme(), Qt::CaseInsensitive);
}

}  // namespace

MediaDownloadInterceptor::MediaDownloadInterceptor(QWebEnginePage* page, bool offline)
    : QWebEngineUrlRequestInterceptor(page), page_(page), offline_(offline) {}

void MediaDownloadInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
  const QUrl url = info.requestUrl();
  // The engine keeps no cache on disk, so offline there is nothing to show but errors.
  if (offline_ && reaches_network(url)) {
    info.block(true);
    return;
  }
  // A media player document loads its file with the file as its own first party; a
  // media element inside an ordinary page never does.
  if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMedia &&
      info.firstPartyUrl() == url) {
    info.block(true);
    QMetaObject::invokeMethod(
        this, [this, url] { offer(url); }, Qt::QueuedConnection);
    return;
  }
  if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
    QMetaObject::invokeMethod(
        this, [this] { offered_.clear(); }, Qt::QueuedConnection);
}

void MediaDownloadInterceptor::offer(const QUrl& url) {
  // The player asks again for parts of the file; the user is asked only once.
  if (page_ == nullptr || url == offered_) return;
  offered_ = url;
  page_->download(url);
}

}  // namespace platform
