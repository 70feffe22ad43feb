#include "platform/ui/one_line_edit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

namespace platform::ui {
namespace {

// The text up to its first CR or LF.
QString first_line(const QString& text) {
  const auto end = std::find_if(text.begin(), text.end(), [](QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
  });
  return text.first(end - text.begin());
}

}  // namespace

// QLineEdit's own paste takes the clipboard whole; every way in to it (keys, menu,
// middle button) comes here instead.
void OneLineEdit::paste_first_line(QClipboard::Mode mode) {
  const QString line = first_line(QGuiApplication::clipboard()->text(mode));
  if (!line.isEmpty() || hasSelectedText()) insert(line);
}

void OneLineEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
    paste_first_line(QClipboard::Clipboard);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void OneLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && !isReadOnly() &&
      QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    paste_first_line(QClipboard::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void OneLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  // The menu's paste item is known by its caption, in whatever language the toolkit
  // speaks, before the tab and the shortcut.
  const QString paste_caption = QLineEdit::tr("&Paste");
  for (QAction* action : menu->actions()) {
    if (action->text().section(QLatin1Char('\t'), 0, 0) != paste_caption) continue;
    action->disconnect(this);
    connect(action, &QAction::triggered, this, [this] { paste_first_line(QClipboard::Clipboard); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void OneLineEdit::dropEvent(QDropEvent* event) {
  const QMimeData* dropped = event->mimeData();
  if (!dropped->hasText()) {
    QLineEdit::dropEvent(event);
    return;
  }
  QMimeData line;
  line.setText(first_line(dropped->text()));
  QDropEvent cut(event->position(), event->possibleActions(), &line, event->buttons(),
                 event->modifiers(), event->type());
  cut.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&cut);
  event->setDropAction(cut.dropAction());
  event->setAccepted(cut.isAccepted());
}

}  // namespace platform::ui
