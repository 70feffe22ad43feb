#include "platform/ui/layout_window.h"

#include <QApplication>
#include <algorithm>

#include "platform/ui/controls.h"
#include "platform/ui/frame_metrics.h"
#include "platform/ui/screen_placement.h"
#include "platform/ui/window_frame.h"

namespace platform::ui {
namespace {

constexpr Qt::WindowFlags window_flags = Qt::Window | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

}  // namespace

LayoutWindow::LayoutWindow(const WindowLayout& layout)
    : QWidget(nullptr, window_flags), layout_(layout), controls_(layout.controls.size()) {
  setAttribute(Qt::WA_DeleteOnClose);
  // Qt shows the program's name in place of an empty title; a blank keeps the bar empty.
  setWindowTitle(layout.caption.empty()
                     ? QStringLiteral(" ")
                     : QString::fromUtf8(layout.caption.data(),
                                         static_cast<qsizetype>(layout.caption.size())));
  // The layout gives the outer size and position: the client area is what the frame
  // leaves of it. The window manager is asked about the frame with the window already
  // fixed in size, as it will be shown.
  const QSize outer(layout.outer_width, layout.outer_height);
  const QPoint outer_position = centred_on_primary_screen(outer);
  setFixedSize(outer.shrunkBy(fixed_frame));
  move(outer_position);  // before creation, a window's position is that of its frame
  create();
  if (const std::optional<QMargins> frame = frame_to_come(*this)) {
    setFixedSize(outer.shrunkBy(*frame));
    move(outer_position + QPoint(frame->left(), frame->top()));  // now the client's own
  }
}

std::unique_ptr<LayoutWindow> LayoutWindow::build(const WindowLayout& layout) {
  std::unique_ptr<LayoutWindow> window(new LayoutWindow(layout));
  // Last first: a later sibling lies above an earlier one, so the first control of the
  // stored order ends up on top.
  for (std::size_t i = layout.controls.size(); i-- > 0;) {
    window->controls_[i] = create_control(window.get(), layout.controls[i]);
    if (!window->controls_[i]) return nullptr;
  }
  return window;
}

QWidget* LayoutWindow::control(std::string_view name) const {
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (layout_.controls[i].name == name) return controls_[i];
  return nullptr;
}

std::vector<std::size_t> LayoutWindow::tab_order() const {
  std::vector<std::size_t> order;
  for (std::size_t i = controls_.size(); i-- > 0;) {
    // Visibility is the control's own: a box placed beyond the window's edge counts.
    const QWidget* control = controls_[i];
    if (is_focusable(layout_.controls[i].kind) && control->isVisibleTo(this) &&
        control->isEnabled())
      order.push_back(i);
  }
  return order;
}

std::ptrdiff_t LayoutWindow::focused_control() const {
  const QWidget* focus = QApplication::focusWidget();
  if (!focus || focus->window() != this) focus = focusWidget();
  // Walk up from whatever holds the focus (a browser's inner widget, say) to a control.
  for (; focus && focus != this; focus = focus->parentWidget()) {
    const auto found = std::find(controls_.begin(), controls_.end(), focus);
    if (found != controls_.end()) return found - controls_.begin();
  }
  return -1;
}

void LayoutWindow::move_focus(bool forward) {
  const std::vector<std::size_t> order = tab_order();
  if (order.empty()) return;
  const std::ptrdiff_t focused = focused_control();
  const auto current = std::find_if(order.begin(), order.end(), [focused](std::size_t index) {
    return static_cast<std::ptrdiff_t>(index) == focused;
  });
  std::size_t next = forward ? 0 : order.size() - 1;  // nothing focused yet
  if (current != order.end()) {
    const auto position = static_cast<std::size_t>(current - order.begin());
    next = (position + (forward ? 1 : order.size() - 1)) % order.size();
  }
  controls_[order[next]]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void LayoutWindow::focus_first() {
  const std::vector<std::size_t> order = tab_order();
  if (!order.empty()) controls_[order.front()]->setFocus(Qt::OtherFocusReason);
}

bool LayoutWindow::focus_claims_enter() const {
  const std::ptrdiff_t index = focused_control();
  if (index < 0) return false;
  const ControlLayout& control = layout_.controls[static_cast<std::size_t>(index)];
  return control.kind == ControlKind::edit_box && control.multi_line;
}

}  // namespace platform::ui
