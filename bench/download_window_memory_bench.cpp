// Memory that stays behind per open and close of DownloadWindow when its browser is
// offered a video and the user declines it, or saves it: the goal is none, so that the
// program's resident size does not grow with the number of times the window has been
// used. The real window and web engine run offscreen, against a loopback server.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <string>

#include "app/download_window.h"
#include "app/video_address.h"
#include "platform/ui/window_runtime.h"
#include "tests/support/loopback_server.h"

namespace {

long resident_bytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6)) * 1024;
  return -1;
}

// Runs events until `done`, for at most 30 seconds.
bool wait_for(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// The windows of the program other than DownloadWindow: MainWindow is not open, so these
// are the save dialog or a download's progress window.
bool other_windows_shown() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window != platform::ui::open_window_of(app::download_window))
      return true;
  return false;
}

// One open and close: the browser is offered the video and the user answers; once the
// download is over the window is closed and the saved file removed.
bool open_offer_answer_close(const int& answered) {
  const int before = answered;
  if (!platform::ui::open_window(app::download_window)) return false;
  if (!wait_for([&] { return answered > before && !other_windows_shown(); })) return false;
  QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).remove("2.mp4");
  platform::ui::open_window_of(app::download_window)->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return wait_for([] { return platform::ui::open_window_of(app::download_window) == nullptr; });
}

void BM_DownloadWindowOpenAndClose(benchmark::State& state) {
  const std::string video(64 * 1024, 'v');
  test_support::LoopbackServer server([&](const test_support::Request&) {
    return test_support::Reply{
        test_support::http_response(200, video, "Content-Type: video/mp4\r\n")};
  });
  app::video_address = server.url("/play/u/1/p/1/e/6/t/1/2.mp4");
  const bool save = state.range(0) == 1;
  int answered = 0;
  QTimer answer;
  answer.callOnTimeout([&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible()) {
        ++answered;
        if (save)
          static_cast<QDialog*>(dialog)->accept();
        else
          dialog->reject();
      }
  });
  answer.start(20);
  // The engine's start and its first caches are not what is measured.
  for (int warm_up = 0; warm_up < 5; ++warm_up)
    if (!open_offer_answer_close(answered)) state.SkipWithError("the window did not come and go");
  const long start = resident_bytes();
  for (auto _ : state)
    if (!open_offer_answer_close(answered)) state.SkipWithError("the window did not come and go");
  state.counters["kept_kB_per_open"] = static_cast<double>(resident_bytes() - start) / 1024.0 /
                                       static_cast<double>(state.iterations());
}
BENCHMARK(BM_DownloadWindowOpenAndClose)
    ->ArgName("saved")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Offscreen, with a home folder of its own so that nothing lands in the real one.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The engine's set-up report and the offscreen platform's warnings would drown the results.
  setenv("QT_LOGGING_RULES", "default.warning=false;qt.webenginecontext.info=false", 0);
  QTemporaryDir home;
  setenv("HOME", home.path().toLocal8Bit().constData(), 1);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
