// What reaches an edit box by the clipboard or a drop, as the user puts it there.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <array>
#include <string>

#include "platform/ui/text_codec.h"
#include "platform/ui/window_runtime.h"
#include "tests/ui/window_test_support.h"

namespace platform::ui {
namespace {

using test_support::close_all_windows;
using test_support::control_of;
using test_support::open_and_activate;

// Both boxes start with the text 前, so every expected result shows whether the new text was added
// after it.
constexpr std::array<ControlLayout, 2> form_controls{{
    {.name = "一行",
     .kind = ControlKind::edit_box,
     .left = 10,
     .top = 10,
     .width = 200,
     .height = 24,
     .text = "前"},
    {.name = "多行",
     .kind = ControlKind::edit_box,
     .left = 10,
     .top = 40,
     .width = 200,
     .height = 60,
     .text = "前",
     .multi_line = true},
}};
const WindowLayout form{
    .caption = "表", .outer_width = 240, .outer_height = 140, .controls = form_controls};

enum class Way { ctrl_v, shift_insert, menu, drop };

// Puts text into a box one of four ways, as a user would: the box gets the focus and Ctrl+End
// moves the caret to the very end, so the text goes after what the box already holds.
void put_in(QWidget* box, Way way, const QString& text) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
  if (way == Way::drop) {  // as a drag brings it: entering, moving over, dropping
    QMimeData data;
    data.setText(text);
    // The drop point sits two pixels inside the right edge at mid-height, past the last character,
    // so a drop also inserts at the end.
    const QPointF end(box->width() - 2, box->height() / 2);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    // The drop comes after enter and move events, in the order a real drag delivers them.
    QDragEnterEvent enter(end.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(end.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    QDropEvent drop(end, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    return;
  }
  // The three clipboard ways all read the same clipboard text, which is set just before the keys
  // or the menu act on it.
  QGuiApplication::clipboard()->setText(text);
  if (way == Way::ctrl_v) QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  if (way == Way::shift_insert) QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
  if (way == Way::menu) {
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &request);
    // A keyboard context-menu request opens the box's own popup menu; if no popup appears, the
    // assertion returns from put_in and the box is left unchanged.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
      if (action->text().startsWith(QLineEdit::tr("&Paste"))) action->trigger();
    menu->close();
  }
}

struct PasteCase {
  const char* name;
  const char* box;
  Way way;
  const char* put;
  const char* shown;
};

// Lets gtest print a failing case by its name rather than by its raw fields.
void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

class EditBoxes : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(open_and_activate(form), nullptr); }
  void TearDown() override { close_all_windows(); }
};

class PastedText : public EditBoxes, public testing::WithParamInterface<PasteCase> {};

TEST_P(PastedText, ReachesTheBox) {
  const PasteCase& c = GetParam();
  put_in(control_of(form, c.box), c.way, QString::fromUtf8(c.put));
  // The box's bytes are decoded back to Unicode and compared as UTF-8 with the expected text,
  // which always starts with the box's 前.
  EXPECT_EQ(decode_text(edit_text(form, c.box)).toStdString(), c.shown);
}

// The one-line box cuts at the first line break, whichever way the text comes in; the
// multi-line box takes it whole.
INSTANTIATE_TEST_SUITE_P(
    Ways, PastedText,
    testing::Values(PasteCase{"ctrl_v_lf", "一行", Way::ctrl_v, "http://a/item.htm?id=1\n下一行",
                              "前http://a/item.htm?id=1"},
                    PasteCase{"ctrl_v_crlf", "一行", Way::ctrl_v, "甲\r\n乙", "前甲"},
                    PasteCase{"ctrl_v_cr", "一行", Way::ctrl_v, "甲\r乙\n丙", "前甲"},
                    PasteCase{"ctrl_v_break_first", "一行", Way::ctrl_v, "\n乙", "前"},
                    PasteCase{"ctrl_v_one_line", "一行", Way::ctrl_v, "甲 乙\t丙", "前甲 乙\t丙"},
                    PasteCase{"shift_insert", "一行", Way::shift_insert, "甲\n乙", "前甲"},
                    PasteCase{"menu", "一行", Way::menu, "甲\r\n乙", "前甲"},
                    PasteCase{"drop", "一行", Way::drop, "甲\n乙", "前甲"},
                    PasteCase{"multi_line_ctrl_v", "多行", Way::ctrl_v, "甲\n乙", "前甲\n乙"}),
    [](const testing::TestParamInfo<PasteCase>& param) { return std::string(param.param.name); });

TEST_F(EditBoxes, WhatTheProgramWritesStaysWhole) {
  // Text the program writes keeps its CR LF and its trailing LF even in the one-line box; only
  // pasting and dropping cut at the first break.
  const Text written = encode_text(u"甲\r\n乙\n");
  set_edit_text(form, "一行", written);
  EXPECT_EQ(edit_text(form, "一行"), written);
}

}  // namespace
}  // namespace platform::ui
