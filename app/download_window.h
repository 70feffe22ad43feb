#pragma once

#include "platform/ui/window_layout.h"

namespace app {

// DownloadWindow: its embedded browser goes to the current video address.
extern const platform::ui::WindowLayout download_window;

void download_window_created();

}  // namespace app
