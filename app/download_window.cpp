/*
 * On creation, points the download window's browser box at the current video address.
 */
#include "app/download_window.h"

#include "app/video_address.h"
#include "platform/ui/window_runtime.h"

namespace app {

void download_window_created() {
  platform::ui::set_browser_address(download_window, "超文本浏览框1", video_address);
}

}  // namespace app
