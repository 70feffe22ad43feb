#include "platform/ui/program.h"

#include <QDir>
#include <QFont>
#include <cstdio>
#include <cstdlib>

#include "platform/browser/browser_box.h"
#include "platform/browser/browser_drawing.h"
#include "platform/ui/program_icon.h"
#include "platform/ui/termination_signals.h"
#include "platform/ui/translations.h"
#include "platform/ui/window_runtime.h"

namespace platform::ui {
namespace {

bool names_display(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The default GUI font of a Chinese Windows, which the layouts' controls are sized for:
// a CJK face, so that captions need no fallback font, at the same size.
constexpr const char* default_gui_font_family = "WenQuanYi Micro Hei";
constexpr int default_gui_font_pixels = 12;

QtMessageHandler default_message_handler = nullptr;

// A platform that cannot start is a fatal message in Qt, which would abort with a core
// dump; the program says what went wrong and ends instead, leaving no partial download
// behind, as on every other way out.
void message_handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg && default_message_handler) {
    default_message_handler(type, context, message);
    return;
  }
  if (type != QtFatalMsg) {
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    return;
  }
  std::fprintf(stderr, "velvora: %s\n", message.toUtf8().constData());
  remove_browser_leftovers();
  std::_Exit(EXIT_FAILURE);
}

}  // namespace

std::unique_ptr<QApplication> start_runtime(int& argc, char** argv) {
  if (!names_display("DISPLAY") && !names_display("WAYLAND_DISPLAY") &&
      !names_display("QT_QPA_PLATFORM")) {
    std::fprintf(stderr, "velvora: no display to show the window on (DISPLAY is not set)\n");
    return nullptr;
  }
  default_message_handler = qInstallMessageHandler(message_handler);
  platform::prepare_browser_drawing();
  auto application = std::make_unique<QApplication>(argc, argv);
  install_chinese_translation(QStringLiteral("qtbase"));
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  QApplication::setWindowIcon(program_icon());
  QFont font = QApplication::font();
  font.setFamily(QString::fromLatin1(default_gui_font_family));
  font.setPixelSize(default_gui_font_pixels);
  QApplication::setFont(font);
  return application;
}

int run_message_loop() {
  // Qt's own rule: every visible top-level window counts, the browser's download windows
  // among them, so closing the layouts' windows does not cut a download short.
  QApplication::setQuitOnLastWindowClosed(true);
  return QApplication::exec();
}

int run_program(int& argc, char** argv, const WindowLayout& first_window) {
  int exit_code = EXIT_SUCCESS;
  {
    const std::unique_ptr<QApplication> application = start_runtime(argc, argv);
    if (!application) return EXIT_FAILURE;
    end_cleanly_on_termination_signals();
    if (!open_window(first_window)) return EXIT_SUCCESS;
    exit_code = run_message_loop();
  }  // the application's clean-up, the browser's included, runs here
  die_of_termination_signal();
  return exit_code;
}

}  // namespace platform::ui
