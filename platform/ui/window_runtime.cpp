/*
 * Tracks at most one window per WindowLayout, keyed by the layout's address in a static map.
 * open_window builds the window, runs the layout's created handler, then shows it. A second call
 * brings the existing window forward instead. The other functions look up a named control in the
 * tracked window to read or replace edit text, or to start a browser navigation. The being_created
 * flag lets a created handler that calls back into these functions reach the new, still hidden
 * window.
 */
#include "platform/ui/window_runtime.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <map>

#include "platform/browser/browser_box.h"
#include "platform/ui/handler_dispatch.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/layout_window.h"
#include "platform/ui/text_codec.h"

namespace platform::ui {
namespace {

// Entries are added by open_window and never erased. A layout whose window was closed and deleted
// keeps an entry whose pointer has gone null.
struct OpenWindow {
  QPointer<LayoutWindow> window;  // null once the window has been deleted
  bool being_created = false;
};

// A closed window lingers until the message loop deletes it; it counts as closed at once.
// One being created is not shown yet.
LayoutWindow* open_one(const OpenWindow& entry) {
  // While being_created is set, the still hidden window is returned. This lets the created handler
  // reach it through open_window_of and the control accessors.
  const bool closed = entry.window && !entry.being_created && !entry.window->isVisible();
  return closed ? nullptr : entry.window.data();
}

// A function-local static, so the map exists on first use. Because the key is an address, a layout
// must stay at one address for lookups to find its window.
std::map<const WindowLayout*, OpenWindow>& open_windows() {
  static std::map<const WindowLayout*, OpenWindow> windows;
  return windows;
}

// The static flag makes this run once per process. The filter is parented to qApp, which owns it.
void install_key_filter() {
  static bool installed = false;
  if (installed) return;
  qApp->installEventFilter(new KeyFilter(qApp));
  installed = true;
}

// Unlike open_one, this still finds controls of a window that is closed but not yet deleted.
QWidget* find_control(const WindowLayout& window, std::string_view name) {
  const auto found = open_windows().find(&window);
  if (found == open_windows().end() || !found->second.window) return nullptr;
  return found->second.window->control(name);
}

// Returns true so that open_window can return its result directly.
bool bring_forward(LayoutWindow& window) {
  if (window.isMinimized()) window.showNormal();
  window.raise();
  window.activateWindow();
  return true;
}

}  // namespace

bool open_window(const WindowLayout& layout) {
  install_key_filter();
  OpenWindow& entry = open_windows()[&layout];
  // A call made from the layout's own created handler lands here, so the window is never built
  // twice.
  if (entry.being_created) return true;
  if (LayoutWindow* window = open_one(entry)) return bring_forward(*window);

  entry.being_created = true;
  std::unique_ptr<LayoutWindow> built = LayoutWindow::build(layout);
  // The entry stays in the map with a null window, so a later call tries to build it again.
  if (!built) {
    entry.being_created = false;
    return false;
  }
  // Recorded before the handler runs so that the handler can find the window's controls.
  entry.window = built.get();
  if (layout.created) run_handler(layout.created);
  // Released only after the handler, so the window is freed by the unique_ptr if the handler
  // throws.
  LayoutWindow* window = built.release();  // from here on it deletes itself when closed
  entry.being_created = false;
  window->focus_first();
  window->show();
  window->activateWindow();
  return true;
}

QWidget* open_window_of(const WindowLayout& layout) {
  const auto found = open_windows().find(&layout);
  return found == open_windows().end() ? nullptr : open_one(found->second);
}

// Returns empty text when the window is not tracked, the name matches no control, or the control
// is neither a QLineEdit nor a QPlainTextEdit.
Text edit_text(const WindowLayout& window, std::string_view control) {
  QWidget* box = find_control(window, control);
  if (auto* line = qobject_cast<QLineEdit*>(box)) return encode_text(line->text());
  if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) return encode_text(lines->toPlainText());
  return {};
}

// Does nothing silently when no matching edit control exists.
void set_edit_text(const WindowLayout& window, std::string_view control, const Text& text) {
  QWidget* box = find_control(window, control);
  if (auto* line = qobject_cast<QLineEdit*>(box))
    line->setText(decode_text(text));
  else if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
    lines->setPlainText(decode_text(text));
}

void set_browser_address(const WindowLayout& window, std::string_view control,
                         const Text& address) {
  // Does nothing when the named control is missing or is not a BrowserBox.
  if (auto* browser = dynamic_cast<BrowserBox*>(find_control(window, control)))
    browser->navigate(decode_text(address));
}

}  // namespace platform::ui
