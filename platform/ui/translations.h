#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace platform::ui {

// Installs Qt's own Chinese translation of one of its catalogues ("qtbase": dialogs,
// message boxes, edit menus; "qtwebengine": the engine's menus and the reasons a
// download fails), whatever the user's locale, so that no English shows in a Chinese
// program. False when the catalogue is not installed: the toolkit then speaks English.
inline bool install_chinese_translation(const QString& catalogue) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(catalogue + QStringLiteral("_zh_CN"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator))
    return true;
  delete translator;
  return false;
}

}  // namespace platform::ui
