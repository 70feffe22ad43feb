/*
 * Handles the main window's actions: get-video reads the page address from one edit box, looks it
 * up, fills three edit boxes with what was found, and keeps the address.
 */
#include "app/main_window.h"

#include "app/download_window.h"
#include "app/video_address.h"
#include "lookup/video_lookup.h"
#include "platform/ui/window_runtime.h"

namespace app {

using platform::ui::edit_text;
using platform::ui::set_edit_text;

void main_window_created() {}

void get_video_clicked() {
  const platform::Text page_address = edit_text(main_window, "编辑框1");
  const lookup::VideoLookup found = lookup::look_up_video(page_address);
  set_edit_text(main_window, "视频id地址", found.video_id);
  set_edit_text(main_window, "商品id地址", found.user_id);
  set_edit_text(main_window, "编辑框3", found.video_address);
  // What the box hands back, not what was built, becomes the current address.
  video_address = edit_text(main_window, "编辑框3");
}

// The download window reads video_address when it is created, so it stays empty until get-video
// has run.
void download_button_clicked() { platform::ui::open_window(download_window); }

}  // namespace app
