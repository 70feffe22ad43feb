/*
 * Tests the main window from its opening state to its keys and its text handling: where it opens,
 * its caption, its empty boxes and first focus, its fixed size and visible controls, Tab order,
 * Enter and Esc, focus after reactivation, and bytes through its boxes. Each test gets a fresh
 * window. SetUp clears the shared video_address and opens the window with open_and_activate, so
 * the window holds the keyboard focus before the body runs. TearDown closes every top-level window
 * and settles, so the next test cannot find a leftover window.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScreen>
#include <string>
#include <vector>

#include "app/video_address.h"
#include "platform/ui/window_runtime.h"
#include "tests/ui/window_test_support.h"

namespace app {
namespace {

using test_support::close_all_windows;
using test_support::control_of;
using test_support::open_and_activate;
using test_support::settle;

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // The shared video_address is cleared before the window opens, so the first test's check that
    // it is still empty shows that opening alone leaves it untouched.
    video_address.clear();
    // open_and_activate gives null when the window fails to open or never becomes active, and the
    // ASSERT then stops the test body from running.
    window_ = open_and_activate(main_window);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { close_all_windows(); }

  static QWidget* control(std::string_view name) { return control_of(main_window, name); }
  // Gives an empty string when no widget holds the focus, so a comparison with a control name
  // fails instead of dereferencing null.
  static std::string focused_name() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : std::string();
  }
  static bool is_open() { return platform::ui::open_window_of(main_window) != nullptr; }

  QWidget* window_ = nullptr;
};

TEST_F(MainWindowTest, StartsCentredCaptionedAndEmptyWithTheCaretInTheAddressBox) {
  // On the tests' 1920 x 1080 screen: ((1920 - 524) / 2, (1080 - 148) / 2).
  EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1920, 1080));
  EXPECT_EQ(window_->pos(), QPoint(698, 466));
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Velvora·V1.0"));
  // Covers all four edit boxes, including the two address boxes that the next test leaves out of
  // the visible set; the streamed name says which box failed.
  for (const char* box : {"视频id地址", "商品id地址", "编辑框3", "编辑框1"})
    EXPECT_EQ(platform::ui::edit_text(main_window, box), "") << box;
  EXPECT_EQ(focused_name(), "编辑框1");
  EXPECT_TRUE(video_address.empty());
}

// Only direct children that are visible and overlap the client rectangle count, so the two address
// boxes, which the Tab cases below still visit, must be hidden or lie outside the window; both
// lists are sorted so creation order does not matter.
TEST_F(MainWindowTest, ShowsOnlyTheSixControlsInsideItsFixedSize) {
  // Equal minimum and maximum sizes mean the user cannot resize the window.
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
  EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
  const QRect client = window_->rect();
  std::vector<std::string> seen;
  for (QObject* child : window_->children())
    if (auto* widget = qobject_cast<QWidget*>(child);
        widget && widget->isVisible() && client.intersects(widget->geometry()))
      seen.push_back(widget->objectName().toStdString());
  std::sort(seen.begin(), seen.end());
  std::vector<std::string> expected{"标签3", "编辑框1", "标签4", "编辑框3", "按钮1", "按钮2"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected);
}

struct TabCase {
  const char* what;
  Qt::KeyboardModifiers modifiers;
  std::vector<std::string> visits;  // from 编辑框1, one key press each
};

class MainWindowTabTest : public MainWindowTest, public testing::WithParamInterface<TabCase> {};

// Each press goes to whichever widget has the focus at that moment, so each step starts where the
// previous one ended; both full cycles take six steps and end back on 编辑框1, while Ctrl or Alt with
// Tab must leave the focus in place.
TEST_P(MainWindowTabTest, MovesThroughTheReverseOfTheStoredOrder) {
  for (const std::string& expected : GetParam().visits) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, GetParam().modifiers);
    EXPECT_EQ(focused_name(), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MainWindowTabTest,
    testing::Values(TabCase{"tab",
                            Qt::NoModifier,
                            {"编辑框3", "按钮1", "按钮2", "商品id地址", "视频id地址", "编辑框1"}},
                    TabCase{"shift_tab",
                            Qt::ShiftModifier,
                            {"视频id地址", "商品id地址", "按钮2", "按钮1", "编辑框3", "编辑框1"}},
                    TabCase{"ctrl_tab", Qt::ControlModifier, {"编辑框1"}},
                    TabCase{"alt_tab", Qt::AltModifier, {"编辑框1"}}),
    [](const testing::TestParamInfo<TabCase>& param) { return std::string(param.param.what); });

TEST_F(MainWindowTest, TextTypedIntoAHiddenBoxChangesThatBoxUnseen) {
  // From 编辑框1 the fourth Tab lands on 商品id地址, after 编辑框3, 按钮1 and 按钮2, as in the tab case above.
  for (int i = 0; i < 4; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(focused_name(), "商品id地址");
  QTest::keyClicks(QApplication::focusWidget(), "typed");
  EXPECT_EQ(platform::ui::edit_text(main_window, "商品id地址"), "typed");
}

TEST_F(MainWindowTest, EnterNeitherFetchesNorMovesTheFocus) {
  // The box holds an address nobody serves; a fetch would fill 编辑框3.
  platform::ui::set_edit_text(main_window, "编辑框1", "http://127.0.0.1:1/");
  // Return and keypad Enter are both tried on each control, and the focus must stay on the control
  // that received them.
  for (const char* name : {"编辑框1", "按钮1", "按钮2"}) {
    control(name)->setFocus();
    QTest::keyClick(control(name), Qt::Key_Return);
    QTest::keyClick(control(name), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(focused_name(), name);
  }
  // settle runs pending events, so any fetch queued by the keys has had its chance to write 编辑框3
  // before the check.
  settle();
  EXPECT_EQ(platform::ui::edit_text(main_window, "编辑框3"), "");
  EXPECT_TRUE(is_open());
}

struct EscCase {
  const char* from;
  Qt::KeyboardModifiers modifiers;
  bool closes;
};

class MainWindowEscTest : public MainWindowTest, public testing::WithParamInterface<EscCase> {};

// Plain Esc from the hidden 视频id地址 box closes the window like it does from the visible controls,
// while Ctrl, Shift or Alt with Esc leaves it open; settle lets a closed window be destroyed
// before is_open looks.
TEST_P(MainWindowEscTest, ClosesOnlyWhenPlain) {
  QWidget* from = control(GetParam().from);
  from->setFocus();
  QTest::keyClick(from, Qt::Key_Escape, GetParam().modifiers);
  settle();
  EXPECT_EQ(is_open(), !GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(Keys, MainWindowEscTest,
                         testing::Values(EscCase{"编辑框1", Qt::NoModifier, true},
                                         EscCase{"编辑框3", Qt::NoModifier, true},
                                         EscCase{"按钮1", Qt::NoModifier, true},
                                         EscCase{"视频id地址", Qt::NoModifier, true},
                                         EscCase{"编辑框1", Qt::ControlModifier, false},
                                         EscCase{"编辑框1", Qt::ShiftModifier, false},
                                         EscCase{"编辑框1", Qt::AltModifier, false}),
                         [](const testing::TestParamInfo<EscCase>& param) {
                           // Cases are named case_0 to case_6 by index, because gtest test names
                           // accept only ASCII letters, digits and underscores, and the control
                           // names are Chinese.
                           return "case_" + std::to_string(param.index);
                         });

TEST_F(MainWindowTest, FocusReturnsToTheLastControlWhenActivatedAgain) {
  // The focus is moved to 编辑框3, then another top-level window takes the activation and gives it
  // back; the window must restore 编辑框3 rather than its first focus, 编辑框1.
  control("编辑框3")->setFocus();
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
  EXPECT_EQ(focused_name(), "编辑框3");
}

TEST_F(MainWindowTest, BoxesGiveBackTheBytesWrittenIntoThem) {
  const std::vector<std::string> texts{
      "\xC9\xCC\xC6\xB7",          // code page 936
      "\xE8\xA7\x86\xE9\xA2\x91",  // UTF-8 page
      "abc\xFF\x22\x81",           // invalid sequences, lone high byte at the end
      std::string(100000, 'x'),    // beyond Qt's default length limit
  };
  // Each text is written and read back through the platform calls, and the expected value is the
  // very same bytes, so nothing may be cut, replaced or converted on the way.
  for (const std::string& text : texts) {
    platform::ui::set_edit_text(main_window, "编辑框3", text);
    EXPECT_EQ(platform::ui::edit_text(main_window, "编辑框3"), text);
  }
}

TEST_F(MainWindowTest, TypedCharactersThatCodePage936CannotHoldBecomeQuestionMarks) {
  // As an input method delivers them: a Thai letter has no place in code page 936.
  QInputMethodEvent typed;
  // The commit string arrives as Unicode in one event, not as key presses; the Thai letter must
  // become a question mark while the other two characters keep their bytes.
  typed.setCommitString(QStringLiteral("a\u0E01商"));
  QApplication::sendEvent(control("编辑框1"), &typed);
  EXPECT_EQ(platform::ui::edit_text(main_window, "编辑框1"), "a?\xC9\xCC");
}

}  // namespace
}  // namespace app
