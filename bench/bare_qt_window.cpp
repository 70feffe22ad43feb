// The yardstick for start-up: a bare Qt Widgets program that opens one empty window and
// reports as soon as it is shown and active.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "bench/ready_report.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(518, 123);
  window.show();
  window.activateWindow();
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&window] {
    if (window.windowHandle()->isExposed() && window.isActiveWindow()) report_ready_and_quit();
  });
  check.start(0);
  return QApplication::exec();
}
