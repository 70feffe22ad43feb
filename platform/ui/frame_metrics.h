#pragma once

namespace platform::ui {

// A layout gives a window's outer size; the client area is what a fixed frame and a
// title bar of these sizes leave of it, whatever the window manager draws.
inline constexpr int frame_width = 3;
inline constexpr int title_bar_height = 19;

inline constexpr int client_width(int outer_width) { return outer_width - 2 * frame_width; }
inline constexpr int client_height(int outer_height) {
  return outer_height - 2 * frame_width - title_bar_height;
}

}  // namespace platform::ui
