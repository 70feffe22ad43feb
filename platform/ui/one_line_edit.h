#pragma once

#include <QClipboard>
#include <QLineEdit>

namespace platform::ui {

// A one-line edit box that takes only the first line of what is pasted or dropped into
// it: a line break inside it would go on to whatever reads the box, an address sent
// over HTTP among them. Text set by the program is kept whole.
class OneLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void paste_first_line(QClipboard::Mode mode);
};

}  // namespace platform::ui
