// The program with DownloadWindow open, for the memory of all its processes. Once
// MainWindow is ready it opens DownloadWindow on the address given as its argument and
// reports "open" when the page has had time to load and settle; a line on its standard
// input closes the window, and it reports "closed" when the engine has had time to let
// the page go. It then runs on until it is ended.
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

#include "app/download_window.h"
#include "app/main_window.h"
#include "app/video_address.h"
#include "bench/ready_report.h"
#include "platform/ui/program.h"
#include "platform/ui/termination_signals.h"
#include "platform/ui/window_runtime.h"

namespace {

using namespace std::chrono_literals;

constexpr auto settle_time = 4s;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const auto application = platform::ui::start_runtime(argc, argv);
  if (!application) return 1;
  // Ended as the program is, so that it leaves the engine's scratch folder behind no more
  // than the program does.
  platform::ui::end_cleanly_on_termination_signals();
  if (!platform::ui::open_window(app::main_window)) return 2;
  app::video_address = argv[1];
  if (!platform::ui::open_window(app::download_window)) return 3;
  QTimer::singleShot(settle_time, [] { report("open"); });

  QSocketNotifier close_request(fileno(stdin), QSocketNotifier::Read);
  QObject::connect(&close_request, &QSocketNotifier::activated, [&close_request] {
    close_request.setEnabled(false);
    platform::ui::open_window_of(app::download_window)->close();
    QTimer::singleShot(settle_time, [] { report("closed"); });
  });
  return platform::ui::run_message_loop();
}
