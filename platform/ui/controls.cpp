/*
 * Builds the Qt widget for each kind of layout control on a window: create_control picks a maker
 * by the control's kind, then names, places and shows or hides whatever it got. Layout texts are
 * read as UTF-8 into QString. Edit boxes get a palette that hides their selection while inactive,
 * and a button's clicked handler runs through run_handler, so running out of memory inside it ends
 * the program. A browser box that cannot be made gives nullptr, which create_control hands back
 * without naming or placing anything.
 */
#include "platform/ui/controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <limits>

#include "platform/ui/handler_dispatch.h"
#include "platform/ui/one_line_edit.h"

namespace platform::ui {
namespace {

QString from_utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A box without the focus shows no selection, also while its window is inactive.
void hide_inactive_selection(QWidget* box) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Inactive, QPalette::Base));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Inactive, QPalette::Text));
  box->setPalette(palette);
}

QWidget* create_label(QWidget* window, const ControlLayout& layout) {
  auto* label = new QLabel(from_utf8(layout.text), window);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QWidget* create_edit_box(QWidget* window, const ControlLayout& layout) {
  QWidget* box = nullptr;
  if (layout.multi_line) {
    auto* edit = new QPlainTextEdit(from_utf8(layout.text), window);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves the focus instead of typing a tab character, so the window's Tab order passes
    // through this box as through a one-line box.
    edit->setTabChangesFocus(true);
    box = edit;
  } else {
    auto* edit = new OneLineEdit(from_utf8(layout.text), window);
    edit->setMaxLength(std::numeric_limits<int>::max());  // a Windows edit box has no limit
    box = edit;
  }
  hide_inactive_selection(box);
  return box;
}

QWidget* create_button(QWidget* window, const ControlLayout& layout) {
  auto* button = new QPushButton(from_utf8(layout.text), window);
  // Neither auto-default nor default, so an Enter pressed in the window never presses this button
  // by itself.
  button->setAutoDefault(false);
  button->setDefault(false);
  // Bound only when the layout gives a handler; the lambda holds its own copy of it, so the layout
  // need not outlive the button.
  if (const Handler handler = layout.clicked)
    QObject::connect(button, &QPushButton::clicked, [handler] { run_handler(handler); });
  return button;
}

QWidget* create_group_box(QWidget* window, const ControlLayout& layout) {
  auto* group = new QGroupBox(from_utf8(layout.text), window);
  group->setAlignment(Qt::AlignLeft);
  // Whatever lies below it (the browser, in the download window) must not show through.
  group->setAutoFillBackground(true);
  return group;
}

QWidget* create_browser_box(QWidget* window, const ControlLayout& layout) {
  BrowserBox* box = platform::create_browser_box(window, layout.browser);
  // StrongFocus lets the browser take the focus both by Tab and by a click.
  if (box) box->setFocusPolicy(Qt::StrongFocus);
  return box;
}

}  // namespace

QWidget* create_control(QWidget* window, const ControlLayout& layout) {
  QWidget* control = nullptr;
  switch (layout.kind) {
    case ControlKind::label:
      control = create_label(window, layout);
      break;
    case ControlKind::edit_box:
      control = create_edit_box(window, layout);
      break;
    case ControlKind::button:
      control = create_button(window, layout);
      break;
    case ControlKind::group_box:
      control = create_group_box(window, layout);
      break;
    case ControlKind::browser_box:
      control = create_browser_box(window, layout);
      break;
  }
  // A browser that did not start leaves the control null, as does a kind that no case above
  // handles.
  if (!control) return nullptr;
  control->setObjectName(from_utf8(layout.name));
  control->setGeometry(layout.left, layout.top, layout.width, layout.height);
  control->setVisible(layout.visible);
  return control;
}

// Labels and group boxes are passed over when Tab moves the focus.
bool is_focusable(ControlKind kind) {
  return kind == ControlKind::edit_box || kind == ControlKind::button ||
         kind == ControlKind::browser_box;
}

}  // namespace platform::ui
