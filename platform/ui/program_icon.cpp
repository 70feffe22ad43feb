#include "platform/ui/program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace platform::ui {

// Painted rather than loaded, so the program needs no file beside it: an orange tile
// (the marketplace's colour) with a white play triangle.
QIcon program_icon() {
  constexpr int size = 32;
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 80, 0));
  painter.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), 6, 6);
  QPainterPath triangle;
  triangle.moveTo(12, 8);
  triangle.lineTo(25, 16);
  triangle.lineTo(12, 24);
  triangle.closeSubpath();
  painter.setBrush(Qt::white);
  painter.drawPath(triangle);
  painter.end();
  return QIcon(pixmap);
}

}  // namespace platform::ui
