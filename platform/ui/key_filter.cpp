/*
 * Handles the keys of a LayoutWindow: Escape closes it, Tab and Shift+Tab move the focus through
 * it, and a plain Enter is swallowed unless the focused control claims it. Each such key arrives
 * first as a ShortcutOverride, which is accepted so no shortcut takes it, and then as a KeyPress,
 * which is acted on.
 */
#include "platform/ui/key_filter.h"

#include <QKeyEvent>

#include "platform/ui/layout_window.h"

namespace platform::ui {
namespace {

enum class KeyAction { none, close, focus_next, focus_previous, swallow_enter };

KeyAction action_of(const QKeyEvent& key) {
  // Only Control, Shift and Alt count, so any other modifier held still leaves a key plain.
  const Qt::KeyboardModifiers held =
      key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const bool plain = held == Qt::NoModifier;
  switch (key.key()) {
    case Qt::Key_Escape:
      return plain ? KeyAction::close : KeyAction::none;
    case Qt::Key_Tab:
      if (plain) return KeyAction::focus_next;
      return held == Qt::ShiftModifier ? KeyAction::focus_previous : KeyAction::none;
    // Shift+Tab can arrive as Backtab rather than as Tab with Shift, so both mean focus_previous.
    case Qt::Key_Backtab:
      return held == Qt::ShiftModifier ? KeyAction::focus_previous : KeyAction::none;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return plain ? KeyAction::swallow_enter : KeyAction::none;
    default:
      return KeyAction::none;
  }
}

}  // namespace

bool KeyFilter::eventFilter(QObject* receiver, QEvent* event) {
  const bool override_check = event->type() == QEvent::ShortcutOverride;
  if (event->type() != QEvent::KeyPress && !override_check) return false;
  auto* widget = qobject_cast<QWidget*>(receiver);
  auto* window = widget ? dynamic_cast<LayoutWindow*>(widget->window()) : nullptr;
  if (!window) return false;

  const KeyAction action = action_of(*static_cast<QKeyEvent*>(event));
  if (action == KeyAction::none) return false;
  // An Enter the focused control claims passes on to it untouched.
  if (action == KeyAction::swallow_enter && window->focus_claims_enter()) return false;
  if (override_check) {
    // Claim the key, so that no shortcut takes it and it arrives here as a key press.
    event->accept();
    return true;
  }
  switch (action) {
    case KeyAction::close:
      window->close();
      break;
    case KeyAction::focus_next:
      window->move_focus(true);
      break;
    case KeyAction::focus_previous:
      window->move_focus(false);
      break;
    case KeyAction::swallow_enter:
    case KeyAction::none:
      break;
  }
  return true;
}

}  // namespace platform::ui
