/*
 * Tests the layout window runtime through two test layouts. It covers when the created handler
 * runs and what it sees, reopening an open or a closed window, the stacking and Tab order of
 * overlapping controls, and Esc from any focused widget. It also covers a failed browser box,
 * ignored writes, the out-of-memory message and exit, and when the message loop ends. notepad's
 * created handler fills the global seen, which is reset before each test, and every test closes
 * all windows afterwards.
 */
#include "platform/ui/window_runtime.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <chrono>

#include "platform/browser/browser_box.h"
#include "platform/text/out_of_memory.h"
#include "platform/ui/handler_dispatch.h"
#include "platform/ui/program.h"
#include "tests/ui/window_test_support.h"

namespace platform::ui {
namespace {

using test_support::close_all_windows;
using test_support::control_of;
using test_support::layout_windows;
using test_support::open_and_activate;
using test_support::settle;

// What the created handler of the test window saw.
struct Seen {
  // Counts created-handler runs; restoring or reopening an open window must not raise it.
  int created_runs = 0;
  bool window_shown_while_created = false;
  bool reopen_result = false;
  std::size_t windows_while_created = 0;
  // The 上 box's text as read inside the handler, showing that controls hold their layout text
  // before the window is shown.
  Text box_text_while_created;
};
// Global because a created handler takes no arguments; SetUp resets it before each test.
Seen seen;

// Declared first because notepad names it as its created handler, while its body in turn refers to
// notepad.
void notepad_created();
// The clicked handler of the 按钮 button; the out-of-memory test expects the 12345 it carries to
// appear in the printed message.
void throwing_clicked() { throw platform::OutOfMemory(12345); }

// Overlapping on purpose: "上" over "下", a hidden box, a multi-line box and a button.
constexpr std::array<ControlLayout, 6> notepad_controls{{
    {.name = "上",
     .kind = ControlKind::edit_box,
     .left = 10,
     .top = 10,
     .width = 100,
     .height = 24,
     .text = "top"},
    {.name = "下",
     .kind = ControlKind::edit_box,
     .left = 50,
     .top = 20,
     .width = 100,
     .height = 24,
     .text = ""},
    {.name = "隐藏",
     .kind = ControlKind::edit_box,
     .left = 10,
     .top = 40,
     .width = 100,
     .height = 24,
     .text = "",
     .visible = false},
    {.name = "多行",
     .kind = ControlKind::edit_box,
     .left = 10,
     .top = 70,
     .width = 100,
     .height = 60,
     .text = "",
     .multi_line = true},
    {.name = "分组",
     .kind = ControlKind::group_box,
     .left = 120,
     .top = 70,
     .width = 100,
     .height = 60,
     .text = "组"},
    {.name = "按钮",
     .kind = ControlKind::button,
     .left = 230,
     .top = 70,
     .width = 60,
     .height = 24,
     .text = "崩",
     .clicked = throwing_clicked},
}};
const WindowLayout notepad{.caption = "记事",
                           .outer_width = 320,
                           .outer_height = 180,
                           .controls = notepad_controls,
                           .created = notepad_created};

void notepad_created() {
  ++seen.created_runs;
  // open_window_of already finds the window inside the handler, while it is not yet visible.
  seen.window_shown_while_created = open_window_of(notepad)->isVisible();
  seen.box_text_while_created = edit_text(notepad, "上");
  seen.windows_while_created = layout_windows().size();
  seen.reopen_result = open_window(notepad);  // must not build a second window
}

// Stays zero as long as the browser window never gets far enough to run its created handler.
int browser_window_created_runs = 0;
constexpr std::array<ControlLayout, 2> browser_controls{{
    {.name = "框",
     .kind = ControlKind::edit_box,
     .left = 0,
     .top = 0,
     .width = 50,
     .height = 20,
     .text = ""},
    {.name = "浏览",
     .kind = ControlKind::browser_box,
     .left = 0,
     .top = 30,
     .width = 50,
     .height = 20,
     .text = ""},
}};
const WindowLayout browser_window{.caption = "",
                                  .outer_width = 100,
                                  .outer_height = 80,
                                  .controls = browser_controls,
                                  .created = [] { ++browser_window_created_runs; }};

class WindowRuntime : public testing::Test {
 protected:
  void SetUp() override { seen = {}; }
  void TearDown() override { close_all_windows(); }
};

// Opening runs the handler exactly once and before showing; the open_window call inside it returns
// true without building a second window, so one layout window exists both then and afterwards.
TEST_F(WindowRuntime, RunsTheCreatedHandlerOnceWithEveryControlInPlaceBeforeShowing) {
  ASSERT_TRUE(open_window(notepad));
  EXPECT_EQ(seen.created_runs, 1);
  EXPECT_FALSE(seen.window_shown_while_created);
  EXPECT_EQ(seen.box_text_while_created, "top");
  EXPECT_TRUE(seen.reopen_result);
  EXPECT_EQ(seen.windows_while_created, 1u);
  EXPECT_EQ(layout_windows().size(), 1u);
  EXPECT_TRUE(open_window_of(notepad)->isVisible());
}

TEST_F(WindowRuntime, OpeningAnOpenWindowOnlyRestoresOrActivatesIt) {
  ASSERT_TRUE(open_and_activate(notepad));
  QWidget* window = open_window_of(notepad);
  // After minimizing, opening again must restore the same window object without running the
  // created handler again.
  window->showMinimized();
  EXPECT_TRUE(open_window(notepad));
  EXPECT_FALSE(window->isMinimized());
  EXPECT_EQ(open_window_of(notepad), window);
  EXPECT_EQ(seen.created_runs, 1);
  EXPECT_EQ(layout_windows().size(), 1u);
}

TEST_F(WindowRuntime, AClosedWindowIsCreatedAnewFromItsLayout) {
  ASSERT_TRUE(open_window(notepad));
  set_edit_text(notepad, "上", "changed");
  open_window_of(notepad)->close();
  settle();
  EXPECT_EQ(open_window_of(notepad), nullptr);
  EXPECT_EQ(edit_text(notepad, "上"), "");  // no window, no box
  ASSERT_TRUE(open_window(notepad));
  // The new window takes 上's text from the layout again, not the changed text, and the handler
  // runs a second time.
  EXPECT_EQ(edit_text(notepad, "上"), "top");
  EXPECT_EQ(seen.created_runs, 2);
}

TEST_F(WindowRuntime, StacksTheFirstControlOfTheStoredOrderOnTop) {
  ASSERT_TRUE(open_window(notepad));
  // The point (60, 25) lies in both 上 (x 10 to 110, y 10 to 34) and 下 (x 50 to 150, y 20 to 44),
  // and 上 is on top; (140, 30) lies only in 下.
  EXPECT_EQ(open_window_of(notepad)->childAt(60, 25), control_of(notepad, "上"));
  EXPECT_EQ(open_window_of(notepad)->childAt(140, 30), control_of(notepad, "下"));
  EXPECT_FALSE(control_of(notepad, "隐藏")->isVisible());
}

TEST_F(WindowRuntime, MultiLineBoxTakesEnterAndStillLetsTabMoveOn) {
  ASSERT_TRUE(open_and_activate(notepad));
  QWidget* lines = control_of(notepad, "多行");
  lines->setFocus();
  QTest::keyClicks(lines, "a");
  // Return in the multi-line box inserts a line break instead of being taken by the window.
  QTest::keyClick(lines, Qt::Key_Return);
  QTest::keyClicks(lines, "b");
  EXPECT_EQ(edit_text(notepad, "多行"), "a\nb");
  QTest::keyClick(lines, Qt::Key_Tab);
  // The hidden box is skipped; the Tab order runs backwards through the stored order.
  EXPECT_EQ(QApplication::focusWidget(), control_of(notepad, "下"));
}

TEST_F(WindowRuntime, EscClosesTheWindowFromAWidgetInsideAControl) {
  ASSERT_TRUE(open_and_activate(notepad));
  // Stands for the inner widget of a browser box, which holds the focus there.
  auto* inner = new QLineEdit(control_of(notepad, "分组"));
  inner->show();
  inner->setFocus();
  QTest::keyClick(inner, Qt::Key_Escape);
  settle();
  EXPECT_EQ(open_window_of(notepad), nullptr);
}

TEST_F(WindowRuntime, AWindowWhoseBrowserCannotBeCreatedLeavesNothingBehind) {
  // Pointing the browser plugin at a missing file makes every browser box fail to build.
  platform::set_browser_plugin_path("/nonexistent/velvora_browser.so");
  for (int attempt = 0; attempt < 2; ++attempt) {  // each attempt tries anew
    EXPECT_FALSE(open_window(browser_window));
    settle();
    EXPECT_EQ(open_window_of(browser_window), nullptr);
    // No partly built layout window may remain once the failed open has settled.
    EXPECT_TRUE(layout_windows().empty());
    EXPECT_EQ(browser_window_created_runs, 0);
  }
}

TEST_F(WindowRuntime, WritesToAMissingWindowOrControlAreIgnored) {
  set_edit_text(notepad, "上", "x");
  // With no window open, the write is dropped and the read gives an empty text.
  EXPECT_EQ(edit_text(notepad, "上"), "");
  ASSERT_TRUE(open_window(notepad));
  set_edit_text(notepad, "无此控件", "x");
  EXPECT_EQ(edit_text(notepad, "无此控件"), "");
  EXPECT_EQ(edit_text(notepad, "分组"), "");  // not an edit box
}

TEST(OutOfMemoryMessage, NamesTheBytesAskedFor) {
  EXPECT_EQ(out_of_memory_message(12345), QStringLiteral("分配 12345 字节内存失败!"));
}

TEST(OutOfMemoryInAHandler, ShowsTheMessageAndEndsTheProgram) {
  // Runs in the death-test child, which must end with code 1 and print 12345.
  const auto click_throwing_button = [] {
    open_window(notepad);
    // Answers the message box, as the user would.
    auto* answer = new QTimer(qApp);
    // Every 10 ms any modal widget is closed, so the message box shown for the exception cannot
    // block the exit.
    QObject::connect(answer, &QTimer::timeout, [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    answer->start(10);
    QTest::mouseClick(control_of(notepad, "按钮"), Qt::LeftButton);
  };
  EXPECT_EXIT(click_throwing_button(), testing::ExitedWithCode(1), "12345");
}

// The message loop, driven in-process: it ends with 0 once no visible top-level window
// is left, whichever window closes last.
class MessageLoop : public WindowRuntime {
 protected:
  // A loop that never ends is a failure, not a hang: it is ended with a code of its own.
  void SetUp() override {
    WindowRuntime::SetUp();
    // The timer is set before each test body, so a run_message_loop that never returns gives 99
    // instead of 0.
    QTimer::singleShot(std::chrono::seconds(60), qApp, [] { QCoreApplication::exit(99); });
  }
};

TEST_F(MessageLoop, EndsWithZeroWhenTheLastWindowCloses) {
  ASSERT_TRUE(open_window(notepad));
  // A zero-delay shot runs only once the loop is running, so the Esc that closes the only window
  // is handled inside run_message_loop.
  QTimer::singleShot(0, [] { QTest::keyClick(control_of(notepad, "上"), Qt::Key_Escape); });
  EXPECT_EQ(run_message_loop(), 0);
}

TEST_F(MessageLoop, RunsOnWhileAnotherTopLevelWindowIsOpen) {
  ASSERT_TRUE(open_window(notepad));
  // Stands for the browser's own download window, which no layout describes.
  auto* download = new QWidget;
  // Deleted on close, so it leaves no top-level widget behind for later tests.
  download->setAttribute(Qt::WA_DeleteOnClose);
  download->show();
  bool notepad_closed_while_running = false;
  // The inner shot runs only after the notepad has closed, so a loop that stopped at that point
  // would never set the flag or close the download window.
  QTimer::singleShot(0, [&] {
    open_window_of(notepad)->close();
    QTimer::singleShot(0, [&] {
      notepad_closed_while_running = true;
      download->close();
    });
  });
  EXPECT_EQ(run_message_loop(), 0);
  EXPECT_TRUE(notepad_closed_while_running);
}

}  // namespace
}  // namespace platform::ui
