/*
 * Follows one download request through its signals: changes in received or total bytes redraw the
 * bar and label, and the request finishing or being destroyed closes the window. Every way of
 * closing it passes through closeEvent, which cancels a request still running. The window deletes
 * itself on close and holds the request through a guarded pointer.
 */
#include "platform/browser/download_progress_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QVBoxLayout>

#include "platform/ui/frame_metrics.h"
#include "platform/ui/screen_placement.h"

namespace platform {

DownloadProgressWindow::DownloadProgressWindow(QWebEngineDownloadRequest* download)
    : download_(download),
      bytes_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("取消"), this)) {
  // A small window of fixed size, like the program's own: nothing to maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("正在下载 %1").arg(download->downloadFileName()));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(download->downloadFileName(), this));
  layout->addWidget(bar_);
  layout->addWidget(bytes_);
  layout->addWidget(cancel_, 0, Qt::AlignRight);
  setMinimumWidth(360);

  connect(cancel_, &QPushButton::clicked, download, &QWebEngineDownloadRequest::cancel);
  connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this,
          &DownloadProgressWindow::update_progress);
  connect(download, &QWebEngineDownloadRequest::totalBytesChanged, this,
          &DownloadProgressWindow::update_progress);
  connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, &QWidget::close);
  connect(download, &QObject::destroyed, this, &QWidget::close);
  // Shows the counts already known before any signal arrives.
  update_progress();

  // Placed as the program's own windows are: its outer frame centred on the screen.
  adjustSize();
  // The size is fixed before placing, since the fixed frame is added around it to centre the outer
  // window.
  setFixedSize(size());
  move(ui::centred_on_primary_screen(size().grownBy(ui::fixed_frame)));
}

void DownloadProgressWindow::closeEvent(QCloseEvent* event) {
  // A request that has finished, which is what closes the window through isFinishedChanged, is
  // left alone; only a running one is cancelled.
  if (download_ != nullptr && !download_->isFinished()) download_->cancel();
  QWidget::closeEvent(event);
}

void DownloadProgressWindow::keyPressEvent(QKeyEvent* event) {
  // Esc with any modifier goes on to the base class instead.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
    close();
  else
    QWidget::keyPressEvent(event);
}

namespace {

// Sizes as a Chinese program writes them: "5.00 MB", "100 字节".
QString data_size(qint64 bytes) {
  return QLocale(QLocale::Chinese, QLocale::China)
      .formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
}

}  // namespace

void DownloadProgressWindow::update_progress() {
  const qint64 received = download_->receivedBytes();
  const qint64 total = download_->totalBytes();
  // A total of zero or less is taken as unknown, which also keeps the division below from dividing
  // by zero.
  if (total > 0) {
    bar_->setRange(0, 1000);
    // Tenths of a percent, multiplied in 64 bits before dividing: 3 MiB of 12 MiB gives 3145728 *
    // 1000 / 12582912 = 250.
    bar_->setValue(static_cast<int>(received * 1000 / total));
    bytes_->setText(QStringLiteral("%1 / %2").arg(data_size(received), data_size(total)));
  } else {
    bar_->setRange(0, 0);  // the size is unknown: a bar that only shows that bytes come
    bytes_->setText(data_size(received));
  }
}

}  // namespace platform
