#pragma once

#include <QApplication>
#include <memory>

#include "platform/ui/window_layout.h"

namespace platform::ui {

// Starts the window runtime: the application object, the program's directory as the
// current directory, the program's icon. Without a display it prints one line and
// gives nullptr.
std::unique_ptr<QApplication> start_runtime(int& argc, char** argv);

// Runs the message loop until the last window has closed; the exit code.
int run_message_loop();

// The whole life of the program: start the runtime, open `first_window`, run the loop.
// Ends at once with 0 when the first window cannot be created. A termination signal
// ends it as closing every window does, then the process dies of that signal.
int run_program(int& argc, char** argv, const WindowLayout& first_window);

}  // namespace platform::ui
