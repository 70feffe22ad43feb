/*
 * Sums the memory of one process, or of a process and all its descendants, from /proc.
 * mib_of_field turns a "Name: N kB" line into MiB. parent_of reads a parent pid from stat.
 * with_descendants maps every numeric /proc entry under its parent and walks that map
 * breadth-first from the root. memory_of adds VmRSS and Pss for each chosen process and counts
 * them.
 */
#include "bench/process_memory.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A field of the form "Name:   1234 kB" from a file under /proc/<pid>; 0 when missing.
double mib_of_field(pid_t pid, const char* file, const std::string& name) {
  // A file that cannot be opened, such as one for a process that has already ended, yields no
  // lines, so the field counts as 0.
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  for (std::string line; std::getline(in, line);) {
    // Position 0 makes this a prefix test, and the colon keeps a longer name that shares the
    // prefix from matching.
    if (line.rfind(name + ":", 0) != 0) continue;
    std::istringstream fields(line.substr(name.size() + 1));
    double kib = 0;
    fields >> kib;
    // The value is in kB: "VmRSS:   2048 kB" gives 2048 / 1024 = 2 MiB.
    return kib / 1024;
  }
  return 0;
}

pid_t parent_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  // After the command name in parentheses, which may hold anything: the state, the parent.
  std::istringstream after(stat.substr(stat.rfind(')') + 1));
  char state = 0;
  pid_t parent = 0;
  // The state is read only to step past it to the parent field.
  after >> state >> parent;
  return parent;
}

std::vector<pid_t> with_descendants(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(name);
    // An unreadable stat leaves the text empty, so the parent read is 0 and the process is filed
    // under parent 0.
    children.emplace(parent_of(pid), pid);
  }
  std::vector<pid_t> found{root};
  // found grows while it is walked, which gives breadth-first order; an index is used because
  // push_back may reallocate.
  for (std::size_t next = 0; next < found.size(); ++next) {
    auto [first, last] = children.equal_range(found[next]);
    for (auto child = first; child != last; ++child) found.push_back(child->second);
  }
  return found;
}

}  // namespace

ProcessMemory memory_of(pid_t pid, bool descendants) {
  ProcessMemory memory;
  // Without descendants, only the given pid is measured.
  for (pid_t process : descendants ? with_descendants(pid) : std::vector<pid_t>{pid}) {
    memory.resident_mib += mib_of_field(process, "status", "VmRSS");
    memory.proportional_mib += mib_of_field(process, "smaps_rollup", "Pss");
    ++memory.processes;
  }
  return memory;
}
