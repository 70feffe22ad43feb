/*
 * Starts a child program through posix_spawn with its standard input and output on pipes, so the
 * benchmark can write lines to it and read back reports of a word and a steady-clock tick count.
 * Both pipes are opened close-on-exec, and the child's ends are duplicated onto its standard
 * streams. The destructor closes the pipes, then ends and reaps the child.
 */
#include "bench/child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

extern char** environ;

namespace {

// Keeps each inherited variable that no change redefines, then appends every change; with
// PATH=/bin inherited and the change PATH=/x, only PATH=/x remains.
std::vector<std::string> merged_environment(const std::vector<std::string>& changes) {
  std::vector<std::string> merged;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& change : changes) replaced |= change.rfind(name + "=", 0) == 0;
    if (!replaced) merged.push_back(entry);
  }
  merged.insert(merged.end(), changes.begin(), changes.end());
  return merged;
}

// The pointers point into the strings themselves, so the strings must outlive their use; the null
// entry ends the list.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& string : strings) pointers.push_back(string.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProgram::ChildProgram(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
  int input[2];
  int output[2];
  // On failure every descriptor stays -1, so next_report gives an empty word and say does nothing.
  if (pipe2(input, O_CLOEXEC) != 0) return;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = merged_environment(environment);
  started_ = std::chrono::steady_clock::now();
  // Without a path search, argv[0] must name the program itself; on failure the pipes are still
  // kept.
  if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, pointers_to(argv).data(),
                  pointers_to(envp).data()) != 0)
    pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // Closing the child's ends here lets a read see end of file once the child has gone.
  close(input[0]);
  close(output[1]);
  input_ = input[1];
  output_ = output[0];
}

ChildProgram::~ChildProgram() {
  if (input_ >= 0) close(input_);
  if (output_ >= 0) close(output_);
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

ChildProgram::Report ChildProgram::next_report() {
  std::size_t end;
  // Reads 256-byte chunks until a whole line is buffered; bytes after the newline wait for the
  // next call.
  while ((end = unread_.find('\n')) == std::string::npos) {
    char buffer[256];
    const ssize_t got = output_ < 0 ? 0 : read(output_, buffer, sizeof buffer);
    // End of file or a read error before a full line gives an empty report.
    if (got <= 0) return {};
    unread_.append(buffer, static_cast<std::size_t>(got));
  }
  std::istringstream line(unread_.substr(0, end));
  unread_.erase(0, end + 1);
  Report report;
  long long ticks = 0;
  // "ready 12345" gives "ready" and 12345 ticks since the steady clock's epoch; a missing number
  // leaves 0.
  line >> report.what >> ticks;
  report.when = std::chrono::steady_clock::time_point{std::chrono::steady_clock::duration{ticks}};
  return report;
}

void ChildProgram::say(const std::string& line) {
  if (input_ < 0) return;
  const std::string bytes = line + "\n";
  // A program that has gone shows in its next report.
  [[maybe_unused]] const ssize_t written = write(input_, bytes.data(), bytes.size());
}

std::filesystem::path beside_this_program(const char* name) {
  // Relies on the /proc/self/exe link, found on Linux.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}
