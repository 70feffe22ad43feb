#pragma once

#include <QWidget>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/window_layout.h"

namespace platform::ui {

// A top-level window built from a layout: fixed outer size, centred on the primary
// screen, no owner; its controls in stored order.
class LayoutWindow : public QWidget {
 public:
  // The window with all its controls, not yet shown; nullptr when a control cannot be
  // created, in which case nothing of the window is left.
  static std::unique_ptr<LayoutWindow> build(const WindowLayout& layout);

  const WindowLayout& layout() const { return layout_; }

  // The control of that name, or nullptr.
  QWidget* control(std::string_view name) const;

  // Tab (forward) and Shift+Tab: through the focusable, visible, enabled controls in
  // the reverse of the stored order, wrapping around.
  void move_focus(bool forward);

  // Gives the focus to the first control of the Tab order.
  void focus_first();

  // Whether the control that holds the focus takes Enter for itself.
  bool focus_claims_enter() const;

 private:
  explicit LayoutWindow(const WindowLayout& layout);

  // The Tab order as indexes into the stored order.
  std::vector<std::size_t> tab_order() const;
  // The stored index of the control holding the focus, or -1.
  std::ptrdiff_t focused_control() const;

  const WindowLayout& layout_;
  std::vector<QWidget*> controls_;  // stored order
};

}  // namespace platform::ui
