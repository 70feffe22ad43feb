#include "platform/browser/engine_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>
#include <algorithm>

namespace platform {
namespace {

constexpr const char* kHelper = "QtWebEngineProcess";
constexpr const char* kResources = "qtwebengine_resources.pak";

// A variable that names a place is the only place the engine looks; else it looks in
// its own list.
QStringList places(const char* variable, const QStringList& defaults) {
  const QString named = qEnvironmentVariable(variable);
  return named.isEmpty() ? defaults : QStringList{named};
}

// The engine takes the first of them that exists, runnable or not.
bool helper_present() {
  const QString in_program_folder = QDir(QCoreApplication::applicationDirPath()).filePath(kHelper);
  const QStringList candidates = places(
      "QTWEBENGINEPROCESS_PATH",
      {QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)).filePath(kHelper),
       QDir(QLibraryInfo::path(QLibraryInfo::BinariesPath)).filePath(kHelper), in_program_folder});
  const auto found = std::find_if(candidates.begin(), candidates.end(),
                                  [](const QString& path) { return QFileInfo::exists(path); });
  if (found == candidates.end()) return false;
  const QFileInfo helper(*found);
  return helper.isFile() && helper.isExecutable();
}

bool resources_present() {
  const QString data = QLibraryInfo::path(QLibraryInfo::DataPath);
  const QStringList folders =
      places("QTWEBENGINE_RESOURCES_PATH",
             {QDir(data).filePath("resources"), data, QCoreApplication::applicationDirPath(),
              QDir::homePath() + "/." + QCoreApplication::applicationName()});
  return std::any_of(folders.begin(), folders.end(), [](const QString& folder) {
    return QFileInfo::exists(QDir(folder).filePath(kResources));
  });
}

}  // namespace

// Missing page translations only make the engine warn, so they are not looked for.
bool engine_files_present() { return helper_present() && resources_present(); }

}  // namespace platform
