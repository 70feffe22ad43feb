#pragma once

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>

namespace browser_test {

// Long enough for a cold web engine on a busy machine; a passing test never waits it out.
constexpr int kPatience = 30000;

inline bool eventually(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, kPatience);
}

// The visible top-level window of type T, or nullptr.
template <class T>
T* shown_window() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<T*>(widget); window != nullptr && window->isVisible())
      return window;
  return nullptr;
}

inline QDir download_folder() {
  QDir folder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
  folder.mkpath(".");
  return folder;
}

inline QStringList files_in(const QDir& folder) {
  return folder.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Every file below `folder`, hidden ones included, as paths relative to it.
inline QStringList files_under(const QDir& folder) {
  QStringList files;
  QDirIterator walk(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (walk.hasNext()) files << folder.relativeFilePath(walk.next());
  files.sort();
  return files;
}

inline std::string file_bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// Bytes like a video file's: every byte value, zero bytes included, in no simple pattern.
inline std::string video_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  unsigned state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 16);
  }
  return bytes;
}

}  // namespace browser_test
