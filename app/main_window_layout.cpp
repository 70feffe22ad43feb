#include <array>

#include "app/main_window.h"

namespace app {
namespace {

using platform::ui::ControlKind;
using platform::ui::ControlLayout;

// Stored order: the first control lies on top, and the Tab order runs backwards through
// it. The four controls at left 560 and beyond lie outside the window, out of sight.
// clang-format off
constexpr std::array<ControlLayout, 10> controls{{
  // name          kind                    left  top  width height text
  {"视频id地址",   ControlKind::edit_box,  560,  88,  160,  24,   ""},
  {"标签1",        ControlKind::label,     560,  56,  48,   24,   "视频ID："},
  {"标签2",        ControlKind::label,     752,  88,  48,   24,   "商品ID："},
  {"商品id地址",   ControlKind::edit_box,  800,  88,  160,  24,   ""},
  {"按钮2",        ControlKind::button,    280,  80,  224,  32,   "下载本地", download_button_clicked},
  {"标签4",        ControlKind::label,     16,   48,  48,   24,   "视频url："},
  {"标签3",        ControlKind::label,     16,   8,   48,   24,   "商品地址："},
  {"按钮1",        ControlKind::button,    16,   80,  224,  32,   "获取视频", get_video_clicked},
  {"编辑框3",      ControlKind::edit_box,  72,   49,  432,  24,   ""},
  {"编辑框1",      ControlKind::edit_box,  72,   9,   432,  24,   ""},
}};
// clang-format on

}  // namespace

const platform::ui::WindowLayout main_window{
    .caption = "Velvora·V1.0",
    .outer_width = 524,
    .outer_height = 148,
    .controls = controls,
    .created = main_window_created,
};

}  // namespace app
