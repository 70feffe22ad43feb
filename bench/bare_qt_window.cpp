// The yardstick for start-up: a plain Qt Widgets program with the ten controls of
// MainWindow (four edit boxes, four labels, two buttons, with their Chinese captions,
// places and font), built by hand, without the program's runtime. It reports once the
// window is shown and active, then runs until it is ended.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <array>

#include "bench/ready_report.h"

namespace {

enum class Kind { label, edit_box, button };

struct Control {
  Kind kind;
  int left, top, width, height;
  const char* text;
};

// clang-format off
constexpr std::array<Control, 10> controls{{
  {Kind::edit_box, 560, 88,  160, 24, ""},
  {Kind::label,    560, 56,  48,  24, "视频ID："},
  {Kind::label,    752, 88,  48,  24, "商品ID："},
  {Kind::edit_box, 800, 88,  160, 24, ""},
  {Kind::button,   280, 80,  224, 32, "下载本地"},
  {Kind::label,    16,  48,  48,  24, "视频url："},
  {Kind::label,    16,  8,   48,  24, "商品地址："},
  {Kind::button,   16,  80,  224, 32, "获取视频"},
  {Kind::edit_box, 72,  49,  432, 24, ""},
  {Kind::edit_box, 72,  9,   432, 24, ""},
}};
// clang-format on

QWidget* make(const Control& control, QWidget* window) {
  const QString text = QString::fromUtf8(control.text);
  switch (control.kind) {
    case Kind::label:
      return new QLabel(text, window);
    case Kind::edit_box:
      return new QLineEdit(text, window);
    case Kind::button:
      return new QPushButton(text, window);
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QFont font = QApplication::font();
  font.setFamily(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(12);
  QApplication::setFont(font);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Velvora·V1.0"));
  window.setFixedSize(518, 123);
  for (const Control& control : controls)
    make(control, &window)->setGeometry(control.left, control.top, control.width, control.height);
  window.show();
  window.activateWindow();
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&window, &check] {
    if (!window.windowHandle()->isExposed() || !window.isActiveWindow()) return;
    check.stop();
    report("ready");
  });
  check.start(0);
  return QApplication::exec();
}
