#include "platform/browser/save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {

// A folder no file can be written into: not even root can make one below a device.
constexpr const char* kNowhere = "/dev/null";

// A file dialog saves its history and last folder into the user's Qt settings whenever
// it is destroyed, and nothing turns that off. The program keeps no settings, so the
// user's Qt settings of this process are moved to where they cannot be written.
void keep_no_settings() {
  static const bool moved = [] {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, kNowhere);
    return true;
  }();
  Q_UNUSED(moved);
}

}  // namespace

QString ask_where_to_save(const QWebEngineDownloadRequest* download) {
  keep_no_settings();
  QDir folder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
  folder.mkpath(".");
  QFileDialog dialog(nullptr, QStringLiteral("另存为"),
                     folder.filePath(download->downloadFileName()));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

}  // namespace platform
