#pragma once

#include <QObject>

namespace platform::ui {

// Sees every key press of the application before the control that holds the focus:
// in a layout window, plain Esc closes the window, plain Tab and Shift+Tab move the
// focus through the window's Tab order, and plain Enter does nothing unless a
// multi-line edit box holds the focus. This reaches the inner widgets of a browser box
// too, which a filter on the window alone would not.
class KeyFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* receiver, QEvent* event) override;
};

}  // namespace platform::ui
