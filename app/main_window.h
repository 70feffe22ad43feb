#pragma once

#include "platform/ui/window_layout.h"

namespace app {

// MainWindow: the product page address goes in, the video address comes out.
extern const platform::ui::WindowLayout main_window;

void main_window_created();
void get_video_clicked();
void download_button_clicked();

}  // namespace app
