#pragma once

#include <string_view>

#include "platform/text/text.h"
#include "platform/ui/window_layout.h"

class QWidget;

namespace platform::ui {

// Opens the window of `layout`, not modal, without a parent. When it is not open: builds
// it and its controls, runs its created handler, then shows and activates it; true, or
// false when it cannot be created (then nothing of it remains and no handler has run).
// When it is open (or still being created): only restores it when minimised, else
// activates it; true.
bool open_window(const WindowLayout& layout);

// The open window of `layout`, or nullptr.
QWidget* open_window_of(const WindowLayout& layout);

// The text of an edit box of an open window; the empty text when there is no such box.
Text edit_text(const WindowLayout& window, std::string_view control);

// Replaces the text of an edit box of an open window.
void set_edit_text(const WindowLayout& window, std::string_view control, const Text& text);

// 地址 of a browser box of an open window: the browser starts navigating there.
void set_browser_address(const WindowLayout& window, std::string_view control, const Text& address);

}  // namespace platform::ui
