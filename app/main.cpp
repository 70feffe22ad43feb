/*
 * Runs the program with the main window; its result is the exit code.
 */
#include "app/main_window.h"
#include "platform/ui/program.h"

int main(int argc, char** argv) { return platform::ui::run_program(argc, argv, app::main_window); }
