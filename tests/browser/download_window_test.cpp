/*
 * Tests the download window that MainWindow's "按钮2" opens. In each test, the shared video_address
 * points at a page on a loopback server, the button is clicked, and the test waits on the embedded
 * web view's title or URL. The fixture's server answers every path with a page titled by that
 * path, so the title shows which address loaded. The server's request log shows how often each
 * address was fetched. SetUp opens the main window with video_address cleared, and TearDown closes
 * every window and resets the shared address and the browser plugin path, which tests change.
 */
#include "app/download_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWebEngineView>
#include <string>

#include "app/main_window.h"
#include "app/video_address.h"
#include "platform/browser/browser_box.h"
#include "platform/ui/window_runtime.h"
#include "tests/browser/browser_test_support.h"
#include "tests/support/loopback_server.h"
#include "tests/ui/window_test_support.h"

namespace app {
namespace {

using browser_test::eventually;
using browser_test::shown_window;
using test_support::close_all_windows;
using test_support::control_of;
using test_support::LoopbackServer;
using test_support::open_and_activate;
using test_support::Reply;
using test_support::Request;
using test_support::settle;

// The download window of the program, opened through MainWindow's "下载本地" with the
// real browser, whose addresses a loopback server answers with small pages.
class DownloadWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    video_address.clear();
    ASSERT_NE(open_and_activate(main_window), nullptr);
  }

  void TearDown() override {
    close_all_windows();
    video_address.clear();
    // An empty plugin path is what ABrowserThatCannotStart uses to get a working browser back, so
    // resetting it here keeps a failing path from reaching the next test.
    platform::set_browser_plugin_path("");
  }

  static void click_download() {
    QTest::mouseClick(control_of(main_window, "按钮2"), Qt::LeftButton);
  }

  // Null while the download window is not open, which the tests use to tell a closed or
  // never-created window from an open one.
  static QWidget* window() { return platform::ui::open_window_of(download_window); }
  static QWidget* browser() { return control_of(download_window, "超文本浏览框1"); }
  // The web view sits inside the browser control, so title and URL are read from this child rather
  // than from the control itself.
  static QWebEngineView* view() { return browser()->findChild<QWebEngineView*>(); }

  // How many times the browser asked for `path`.
  std::size_t requests_for(const std::string& path) const {
    // Adding the comparison's bool counts 0 or 1 per request. Spaces on both sides match the whole
    // target: "GET /first.htm HTTP/1.1" counts for "/first.htm", but "GET /first.htm?x HTTP/1.1"
    // does not.
    std::size_t count = 0;
    for (const Request& request : server_.requests())
      count += request.request_line.find(" " + path + " ") != std::string::npos;
    return count;
  }

  // Opens the window on the address of `path` and waits until its page is in.
  void open_on(const std::string& path) {
    // The window takes its address from video_address when it opens, so this must be set before
    // the click.
    video_address = server_.url(path);
    click_download();
    ASSERT_NE(window(), nullptr);
    // The title equals the path only once the server's page for it has loaded, since each page is
    // titled with its own path.
    ASSERT_TRUE(eventually([&] { return view()->title() == QString::fromStdString(path); }));
  }

  // Every address is a page titled with its own path.
  LoopbackServer server_{[](const Request& request) {
    // From "GET /a.htm HTTP/1.1": start is 4 and the last space is at 10, so the path is the 6
    // characters "/a.htm".
    const std::string& line = request.request_line;
    const std::size_t start = line.find(' ') + 1;
    const std::string path = line.substr(start, line.rfind(' ') - start);
    return Reply{test_support::http_response(200, "<title>" + path + "</title>")};
  }};
};

TEST_F(DownloadWindowTest, BeforeAnyGetVideoTheBrowserShowsNothing) {
  click_download();
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(window()->isVisible());
  EXPECT_TRUE(eventually([] { return browser()->isAncestorOf(QApplication::focusWidget()); }));
  // Settling first lets any late navigation happen before the URL is checked to be still empty.
  settle();
  EXPECT_TRUE(view()->url().isEmpty());
  EXPECT_EQ(shown_window<QMessageBox>(), nullptr);
}

TEST_F(DownloadWindowTest, GoesToTheAddressOfTheLastGetVideoNotToAHandEdit) {
  LoopbackServer shop([](const Request&) {
    return Reply{test_support::http_response(
        200, R"(g_config = {"imgVedioID":"314","x":"y","userId":"2718","z":"w"};)")};
  });
  control_of(main_window, "编辑框1")->setFocus();
  QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(shop.url("/item.htm")));
  QTest::mouseClick(control_of(main_window, "按钮1"), Qt::LeftButton);
  ASSERT_NE(video_address.find("/play/u/2718/p/1/e/6/t/1/314.mp4"), std::string::npos);
  const QString built = QString::fromStdString(video_address);
  auto* shown_address = static_cast<QLineEdit*>(control_of(main_window, "编辑框3"));
  // Only the shown text of 编辑框3 changes here; the window must still go to the address built by the
  // last "获取视频", and /edited.htm must never be requested.
  shown_address->setText(QString::fromStdString(server_.url("/edited.htm")));

  click_download();
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(eventually([&] { return view()->url() == QUrl(built); }))
      << view()->url().toString().toStdString();
  EXPECT_EQ(requests_for("/edited.htm"), 0u);
}

TEST_F(DownloadWindowTest, WhileOpenItKeepsItsPageAndWhenReopenedGoesToTheNewAddress) {
  open_on("/first.htm");
  video_address = server_.url("/second.htm");
  // A click while the window is open only brings it to the front; the page and the request count
  // stay as they were.
  click_download();
  settle();
  EXPECT_EQ(view()->title(), "/first.htm");
  EXPECT_EQ(QApplication::activeWindow(), window());

  window()->close();
  settle();
  ASSERT_EQ(window(), nullptr);
  click_download();
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(eventually([] { return view()->title() == "/second.htm"; }));
  // Each page was fetched exactly once, so neither the second click nor the reopening loaded a
  // page twice.
  EXPECT_EQ(requests_for("/first.htm"), 1u);
  EXPECT_EQ(requests_for("/second.htm"), 1u);
}

TEST_F(DownloadWindowTest, AClickRightAfterTheCloseOpensAFreshWindow) {
  open_on("/before.htm");
  video_address = server_.url("/after.htm");
  window()->close();
  click_download();  // before the closed window has been deleted
  // The click must yield a new visible window rather than the one being closed.
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(window()->isVisible());
  EXPECT_TRUE(eventually([] { return view()->title() == "/after.htm"; }));
}

TEST_F(DownloadWindowTest, AMinimisedWindowIsRestoredWithoutASecondNavigation) {
  open_on("/page.htm");
  // Restoring from minimised must not reload, so /page.htm is still requested only once.
  window()->showMinimized();
  settle();
  click_download();
  settle();
  EXPECT_FALSE(window()->isMinimized());
  EXPECT_EQ(view()->title(), "/page.htm");
  EXPECT_EQ(requests_for("/page.htm"), 1u);
}

TEST_F(DownloadWindowTest, TwoQuickClicksOpenOneWindowThatNavigatesOnce) {
  video_address = server_.url("/once.htm");
  QWidget* button = control_of(main_window, "按钮2");
  const QPoint centre = button->rect().center();
  // Both clicks are queued before the first is handled, as during a busy moment.
  for (int click = 0; click < 2; ++click)
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      QCoreApplication::postEvent(
          button, new QMouseEvent(type, QPointF(centre), QPointF(button->mapToGlobal(centre)),
                                  Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier));
  // Both queued clicks are handled before these waits pass.
  ASSERT_TRUE(eventually([] { return window() != nullptr; }));
  ASSERT_TRUE(eventually([] { return view()->title() == "/once.htm"; }));
  settle();
  // Two layout windows means the main window and a single download window.
  EXPECT_EQ(test_support::layout_windows().size(), 2u);
  EXPECT_EQ(requests_for("/once.htm"), 1u);
}

TEST_F(DownloadWindowTest, EscClosesTheWindowFromEitherControl) {
  for (const char* control : {"超文本浏览框1", "编辑框1"}) {
    open_on("/esc.htm");
    QWidget* target = control_of(download_window, control);
    target->setFocus();
    ASSERT_TRUE(eventually([&] {
      QWidget* focus = QApplication::focusWidget();
      return focus == target || target->isAncestorOf(focus);
    })) << control;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(window(), nullptr) << control;
    EXPECT_NE(platform::ui::open_window_of(main_window), nullptr);
    ASSERT_NE(open_and_activate(main_window), nullptr);
  }
}

TEST_F(DownloadWindowTest, TabAndShiftTabMoveBetweenTheBrowserAndTheEditBox) {
  open_on("/tab.htm");
  // Focus lands on a widget inside the browser control, so ancestry is checked rather than
  // equality.
  const auto in_browser = [] { return browser()->isAncestorOf(QApplication::focusWidget()); };
  ASSERT_TRUE(eventually(in_browser));
  QWidget* edit = control_of(download_window, "编辑框1");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), edit);
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_TRUE(in_browser());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), edit);
  QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(in_browser());
}

// The download window outlives the main window; its page stays loaded.
TEST_F(DownloadWindowTest, ClosingTheMainWindowLeavesTheDownloadWindowOpen) {
  open_on("/stay.htm");
  platform::ui::open_window_of(main_window)->close();
  settle();
  EXPECT_EQ(platform::ui::open_window_of(main_window), nullptr);
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(window()->isVisible());
  EXPECT_EQ(view()->title(), "/stay.htm");
}

TEST_F(DownloadWindowTest, ABrowserThatCannotStartLeavesNothingAndTheNextClickTriesAgain) {
  video_address = server_.url("/retry.htm");
  // With a plugin path that does not exist, the browser cannot start. Only the main window
  // remains, and no request reaches the server.
  platform::set_browser_plugin_path("/nonexistent/libvelvora_browser.so");
  click_download();
  settle();
  EXPECT_EQ(window(), nullptr);
  EXPECT_EQ(test_support::layout_windows().size(), 1u);
  EXPECT_EQ(requests_for("/retry.htm"), 0u);

  platform::set_browser_plugin_path("");
  click_download();
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(eventually([] { return view()->title() == "/retry.htm"; }));
}

TEST_F(DownloadWindowTest, AnEngineThatCannotStartLeavesNothingAndTheNextClickTriesAgain) {
  video_address = server_.url("/engine.htm");
  // The web engine is pointed at a helper that does not exist, and the variable is removed after
  // settling so the retry starts normally.
  qputenv("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
  click_download();
  settle();
  qunsetenv("QTWEBENGINEPROCESS_PATH");
  EXPECT_EQ(window(), nullptr);
  EXPECT_EQ(test_support::layout_windows().size(), 1u);
  // The main window is activated again before the retry click.
  ASSERT_NE(open_and_activate(main_window), nullptr);

  click_download();
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(eventually([] { return view()->title() == "/engine.htm"; }));
}

}  // namespace
}  // namespace app
