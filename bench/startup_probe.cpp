// The program's own start-up, reporting as soon as MainWindow is shown, active and has
// the caret in its address box: what the user waits for after starting velvora. It then
// runs on, idle, until it is ended.
#include <QTimer>
#include <QWindow>

#include "app/main_window.h"
#include "bench/ready_report.h"
#include "platform/ui/layout_window.h"
#include "platform/ui/program.h"
#include "platform/ui/window_runtime.h"

namespace {

bool ready_for_input() {
  auto* window =
      dynamic_cast<platform::ui::LayoutWindow*>(platform::ui::open_window_of(app::main_window));
  return window && window->windowHandle() && window->windowHandle()->isExposed() &&
         window->isActiveWindow() && QApplication::focusWidget() == window->control("编辑框1");
}

}  // namespace

int main(int argc, char** argv) {
  const auto application = platform::ui::start_runtime(argc, argv);
  if (!application) return 1;
  if (!platform::ui::open_window(app::main_window)) return 2;
  // Looked at after every round of events, so the probe reports in the round that got there.
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&check] {
    if (!ready_for_input()) return;
    check.stop();
    report("ready");
  });
  check.start(0);
  return platform::ui::run_message_loop();
}
