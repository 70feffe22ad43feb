#pragma once

#include <QMargins>
#include <QWidget>
#include <optional>

namespace platform::ui {

// The frame that will surround `window`, a created top-level window not yet shown, once
// it is shown: on X11 what the window manager says it will draw, or none where no window
// manager runs. Nothing where that cannot be known beforehand: on another platform, or
// with a window manager that does not say.
std::optional<QMargins> frame_to_come(QWidget& window);

}  // namespace platform::ui
