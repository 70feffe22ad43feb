#pragma once

#include <QMargins>

namespace platform::ui {

// Where the frame around a window cannot be known before it is shown (offscreen, say),
// a layout's outer size is taken to hold a frame and a title bar of these sizes.
inline constexpr int frame_width = 3;
inline constexpr int title_bar_height = 19;

inline constexpr QMargins fixed_frame{frame_width, frame_width + title_bar_height, frame_width,
                                      frame_width};

}  // namespace platform::ui
