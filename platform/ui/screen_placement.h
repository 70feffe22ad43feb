#pragma once

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>

namespace platform::ui {

// Where a window whose outer size, frame included, is `outer` begins when it stands in
// the middle of the primary screen, halved in whole pixels.
inline QPoint centred_on_primary_screen(QSize outer) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  return {screen.x() + (screen.width() - outer.width()) / 2,
          screen.y() + (screen.height() - outer.height()) / 2};
}

}  // namespace platform::ui
