#pragma once

#include <QWidget>

#include "platform/ui/window_layout.h"

namespace platform::ui {

// Creates one control of a layout on `window`, placed and with its text, its clicked
// handler bound; nullptr when it cannot be created (a browser that does not start).
QWidget* create_control(QWidget* window, const ControlLayout& layout);

// Whether the kind can take the focus (Tab stops).
bool is_focusable(ControlKind kind);

}  // namespace platform::ui
