/*
 * Brings up a virtual X display for VirtualScreen. The constructor spawns Xvfb, which writes its
 * display number into a pipe, then starts openbox on that display with a start-up command that
 * creates a marker file, and polls for that file. display_ is set only when both came up; each
 * earlier failure returns with it empty. The destructor terminates and reaps both children and
 * removes the file.
 */
#include "bench/virtual_screen.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// command is taken by value so its strings stay alive and writable while argv points into them.
// The result is -1 when spawning fails, and callers test for pid > 0.
pid_t spawn(std::vector<std::string> command, char** environment,
            posix_spawn_file_actions_t* actions) {
  std::vector<char*> argv;
  for (std::string& part : command) argv.push_back(part.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp searches PATH, so a missing Xvfb or openbox shows up here as -1.
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environment) != 0) return -1;
  return pid;
}

// Skips pids never started; waiting after SIGTERM reaps the child so none is left behind.
void end(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

}  // namespace

VirtualScreen::VirtualScreen() {
  // Xvfb picks a free display itself and writes its number to the pipe.
  int number_pipe[2];
  // Close-on-exec keeps the pipe out of every child except through the dup2 to fd 3, since dup2
  // clears that flag on the copy.
  if (pipe2(number_pipe, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_t server_actions;
  posix_spawn_file_actions_init(&server_actions);
  posix_spawn_file_actions_addopen(&server_actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&server_actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&server_actions, number_pipe[1], 3);
  server_ = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"},
                  environ, &server_actions);
  posix_spawn_file_actions_destroy(&server_actions);
  // With the parent's write end closed, read returns end of file if Xvfb exits without writing,
  // instead of blocking.
  close(number_pipe[1]);
  std::string number;
  char c;
  while (server_ > 0 && read(number_pipe[0], &c, 1) == 1 && c != '\n') number += c;
  close(number_pipe[0]);
  // quiet is released on this early return too, because openbox is never spawned.
  if (number.empty()) {
    posix_spawn_file_actions_destroy(&quiet);
    return;
  }

  // openbox runs its start-up command once it manages windows; a window mapped before
  // then can be left unmapped.
  ready_file_ = std::filesystem::temp_directory_path() /
                ("velvora-bench-wm-ready-" + std::to_string(getpid()));
  std::filesystem::remove(ready_file_);
  std::vector<std::string> environment{"DISPLAY=:" + number};
  // Every variable except DISPLAY is copied, so openbox sees only the new display.
  for (char** variable = environ; *variable != nullptr; ++variable)
    if (std::string(*variable).rfind("DISPLAY=", 0) != 0) environment.emplace_back(*variable);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  window_manager_ =
      spawn({"openbox", "--startup", "touch '" + ready_file_.string() + "'"}, envp.data(), &quiet);
  posix_spawn_file_actions_destroy(&quiet);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls every 20 ms for up to 20 s. On timeout display_ stays empty, and the destructor still
  // ends both processes.
  while (window_manager_ > 0 && !std::filesystem::exists(ready_file_)) {
    if (std::chrono::steady_clock::now() > give_up) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (window_manager_ > 0) display_ = ":" + number;
}

VirtualScreen::~VirtualScreen() {
  end(window_manager_);
  end(server_);
  if (!ready_file_.empty()) std::filesystem::remove(ready_file_);
}
