// The yardstick for start-up: a bare Qt Widgets program that opens one empty window and
// reports as soon as it is shown and active. With the argument "caption" the window holds
// one label with a Chinese caption, which shows what drawing any text costs at all.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "bench/ready_report.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(518, 123);
  if (argc > 1 && QByteArray(argv[1]) == "caption")
    (new QLabel(QStringLiteral("商品地址："), &window))->setGeometry(16, 8, 48, 24);
  window.show();
  window.activateWindow();
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&window] {
    if (window.windowHandle()->isExposed() && window.isActiveWindow()) report_ready_and_quit();
  });
  check.start(0);
  return QApplication::exec();
}
