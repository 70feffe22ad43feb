#include <array>

#include "app/download_window.h"

namespace app {
namespace {

using platform::ui::ControlKind;
using platform::ui::ControlLayout;

// The layout is larger than the window: only its top-left corner, the group box over
// the browser, can be seen. Focus order: the browser, then the edit box.
constexpr std::array<ControlLayout, 3> controls{{
    {.name = "编辑框1",
     .kind = ControlKind::edit_box,
     .left = 40,
     .top = 64,
     .width = 376,
     .height = 112,
     .text = "",
     .multi_line = true},
    {.name = "分组框1",
     .kind = ControlKind::group_box,
     .left = 8,
     .top = 16,
     .width = 392,
     .height = 144,
     .text = "关闭此窗口即可"},
    {.name = "超文本浏览框1",
     .kind = ControlKind::browser_box,
     .left = 8,
     .top = 8,
     .width = 224,
     .height = 112,
     .text = "",
     .browser = {.font_size = 2, .offline = false, .silent = false}},
}};

}  // namespace

const platform::ui::WindowLayout download_window{
    .caption = "",
    .outer_width = 152,
    .outer_height = 78,
    .controls = controls,
    .created = download_window_created,
};

}  // namespace app
