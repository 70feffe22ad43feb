#include "platform/browser/download_flow.h"

#include <QFileInfo>
#include <QMessageBox>

#include "platform/browser/browser_page.h"
#include "platform/browser/download_leftovers.h"
#include "platform/browser/download_progress_window.h"
#include "platform/browser/save_dialog.h"

namespace platform {
namespace {

// The engine writes into "<file>.download" and renames it once every byte is in.
QString partial_file(const QString& file) { return file + ".download"; }

bool from_silent_page(const QWebEngineDownloadRequest* download) {
  const auto* page = dynamic_cast<const BrowserPage*>(download->page());
  return page != nullptr && page->silent();
}

void show_failure(const QString& file_name, const QString& reason) {
  auto* message =
      new QMessageBox(QMessageBox::Warning, QStringLiteral("下载失败"),
                      QStringLiteral("无法下载 %1：%2").arg(file_name, reason), QMessageBox::Ok);
  message->setAttribute(Qt::WA_DeleteOnClose);
  message->show();
}

}  // namespace

void DownloadFlow::offer(QWebEngineDownloadRequest* download) {
  // The profile would keep every request it has made for the rest of the process.
  connect(download, &QWebEngineDownloadRequest::isFinishedChanged, download, &QObject::deleteLater);
  // A broken transfer comes back as a new request for the same download, the engine
  // trying to resume it; the user has no way to follow that, so the transfer has failed.
  if (started_.contains(download->id())) {
    download->cancel();
    fail(download->id(), QStringLiteral("连接中断"));
    return;
  }
  // Where the browser may not ask, it does not save either.
  if (from_silent_page(download)) {
    download->cancel();
    return;
  }
  // The engine drops a request that is not accepted before this returns, so the user
  // is asked here and now, in a dialog of its own.
  const QString file = ask_where_to_save(download);
  if (file.isEmpty()) {
    download->cancel();
    return;
  }
  const QFileInfo target(file);
  download->setDownloadDirectory(target.absolutePath());
  download->setDownloadFileName(target.fileName());
  // Recorded before it is accepted, so that whatever the engine reports from then on,
  // however soon, finds it. An interrupted download is not finished in the engine's eyes
  // (it could resume), so the state is what tells.
  auto* progress = new DownloadProgressWindow(download);
  started_.insert(download->id(), {download, progress, target.absoluteFilePath()});
  add_partial_file(partial_file(target.absoluteFilePath()));
  connect(download, &QWebEngineDownloadRequest::stateChanged, download,
          [this, download] { follow(download); });
  download->accept();
  progress->show();
}

void DownloadFlow::follow(QWebEngineDownloadRequest* download) {
  switch (download->state()) {
    case QWebEngineDownloadRequest::DownloadInterrupted:
      fail(download->id(), download->interruptReasonString());
      break;
    case QWebEngineDownloadRequest::DownloadCompleted:
    case QWebEngineDownloadRequest::DownloadCancelled:
      if (started_.contains(download->id()))
        end_partial_file(partial_file(started_.take(download->id()).file));
      break;
    default:
      break;
  }
}

void DownloadFlow::fail(quint32 id, const QString& reason) {
  const Transfer transfer = started_.take(id);
  // The request the window follows may be one the engine has given up on, which never
  // finishes: the window is closed here.
  if (transfer.progress != nullptr) transfer.progress->close();
  // An interrupted transfer is kept by the engine for resuming; nothing resumes here,
  // so its bytes must not linger beside the user's files.
  if (transfer.request != nullptr) transfer.request->cancel();
  end_partial_file(partial_file(transfer.file));
  show_failure(QFileInfo(transfer.file).fileName(), reason);
}

}  // namespace platform
