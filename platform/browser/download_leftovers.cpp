#include "platform/browser/download_leftovers.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <cstdlib>

namespace platform {
namespace {

struct Leftovers {
  QMutex mutex;
  QString scratch_folder;
  QSet<QString> partial_files;
};

Leftovers& leftovers() {
  static Leftovers* instance = new Leftovers;  // never destroyed: needed until the very end
  return *instance;
}

}  // namespace

void give_engine_a_scratch_folder() {
  QTemporaryDir folder(QDir::tempPath() + "/velvora-XXXXXX");
  if (!folder.isValid()) return;
  folder.setAutoRemove(false);
  {
    const QMutexLocker lock(&leftovers().mutex);
    leftovers().scratch_folder = folder.path();
  }
  // The engine takes its temporary folder from here, as any POSIX program does.
  qputenv("TMPDIR", QFile::encodeName(folder.path()));
  // Qt ends the program with exit() when the X server goes away (as at logout), without
  // the application's own clean-up.
  std::atexit([] { remove_download_leftovers(); });
}

void add_partial_file(const QString& path) {
  const QMutexLocker lock(&leftovers().mutex);
  leftovers().partial_files.insert(path);
}

void end_partial_file(const QString& path) {
  const QMutexLocker lock(&leftovers().mutex);
  leftovers().partial_files.remove(path);
  QFile::remove(path);
}

void remove_download_leftovers() {
  const QMutexLocker lock(&leftovers().mutex);
  for (const QString& path : std::as_const(leftovers().partial_files)) QFile::remove(path);
  leftovers().partial_files.clear();
  if (!leftovers().scratch_folder.isEmpty()) QDir(leftovers().scratch_folder).removeRecursively();
}

}  // namespace platform
