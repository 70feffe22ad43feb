#pragma once

#include <span>
#include <string_view>

#include "platform/browser/browser_box.h"

namespace platform::ui {

// An event handler of the program: no arguments, no result.
using Handler = void (*)();

enum class ControlKind { label, edit_box, button, group_box, browser_box };

// One control of a window's stored layout. Names, captions and texts are UTF-8 in the
// tables of the program's source; the runtime turns them into the toolkit's strings.
struct ControlLayout {
  std::string_view name;
  ControlKind kind;
  int left;
  int top;
  int width;
  int height;
  std::string_view text;
  Handler clicked = nullptr;  // buttons
  bool visible = true;
  bool multi_line = false;                      // edit boxes
  platform::BrowserBoxProperties browser = {};  // browser boxes
};

// A window's stored layout: its own properties and its controls in stored order, the
// first control on top. Every window is fixed-size, centred on the primary screen at
// each creation, and has a title bar with system menu, minimise and close boxes.
struct WindowLayout {
  std::string_view caption;
  int outer_width;  // frame and title bar included
  int outer_height;
  std::span<const ControlLayout> controls;
  Handler created = nullptr;
};

}  // namespace platform::ui
