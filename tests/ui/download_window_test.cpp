/*
 * Points the browser plugin path at a file that does not exist, then clicks 按钮2 on the main window
 * twice. It checks that no download window opens, that the main window remains the only layout
 * window, and that activation and focus are kept, so Tab still moves from the button to 商品id地址.
 */
#include "app/download_window.h"

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "platform/browser/browser_box.h"
#include "platform/ui/window_runtime.h"
#include "tests/ui/window_test_support.h"

namespace app {
namespace {

using test_support::close_all_windows;
using test_support::control_of;
using test_support::layout_windows;
using test_support::open_and_activate;
using test_support::settle;

// Without a browser the download window cannot be created: the click changes nothing,
// and the next click tries again.
TEST(DownloadWindowWithoutBrowser, LeavesNothingBehindAndTheMainWindowAsItWas) {
  platform::set_browser_plugin_path("/nonexistent/velvora_browser.so");
  QWidget* main = open_and_activate(main_window);
  ASSERT_NE(main, nullptr);
  QWidget* button = control_of(main_window, "按钮2");
  button->setFocus();
  // A second round shows that a failed attempt leaves nothing behind that blocks or changes the
  // next one.
  for (int click = 0; click < 2; ++click) {
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_EQ(platform::ui::open_window_of(download_window), nullptr);
    EXPECT_EQ(layout_windows(), std::vector<platform::ui::LayoutWindow*>{
                                    dynamic_cast<platform::ui::LayoutWindow*>(main)});
    EXPECT_FALSE(platform::ui::open_window(download_window));  // each request tries anew
  }
  EXPECT_EQ(QApplication::activeWindow(), main);
  EXPECT_EQ(QApplication::focusWidget(), button);
  QTest::keyClick(button, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), control_of(main_window, "商品id地址"));
  close_all_windows();
}

}  // namespace
}  // namespace app
