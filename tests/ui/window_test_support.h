#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string_view>
#include <vector>

#include "platform/ui/layout_window.h"
#include "platform/ui/window_runtime.h"

namespace test_support {

// Lets closed windows be destroyed, as the message loop would.
inline void settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// The layout windows that exist (closed ones are gone once settled).
inline std::vector<platform::ui::LayoutWindow*> layout_windows() {
  std::vector<platform::ui::LayoutWindow*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<platform::ui::LayoutWindow*>(widget)) windows.push_back(window);
  return windows;
}

inline void close_all_windows() {
  for (QWidget* widget : QApplication::topLevelWidgets()) widget->close();
  settle();
}

inline QWidget* control_of(const platform::ui::WindowLayout& layout, std::string_view name) {
  auto* window = dynamic_cast<platform::ui::LayoutWindow*>(platform::ui::open_window_of(layout));
  return window ? window->control(name) : nullptr;
}

// Opens a window and waits until it holds the keyboard focus.
inline QWidget* open_and_activate(const platform::ui::WindowLayout& layout) {
  if (!platform::ui::open_window(layout)) return nullptr;
  QWidget* window = platform::ui::open_window_of(layout);
  if (window && !QTest::qWaitForWindowActive(window)) return nullptr;
  return window;
}

}  // namespace test_support
