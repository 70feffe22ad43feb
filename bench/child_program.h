#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// A program the benchmark starts, with its standard input and output on pipes and its
// error output thrown away (the programs' chatter would drown the results); ended with
// SIGTERM, if it still runs, when this goes.
class ChildProgram {
 public:
  // `environment` adds to or replaces variables of the benchmark's own environment.
  ChildProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment = {});
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  pid_t pid() const { return pid_; }
  std::chrono::steady_clock::time_point started() const { return started_; }

  // The next report (see ready_report.h): its word, and when it was made; an empty word
  // when the program ended or closed its output first.
  struct Report {
    std::string what;
    std::chrono::steady_clock::time_point when;
  };
  Report next_report();

  // Writes one line to the program's standard input.
  void say(const std::string& line);

 private:
  pid_t pid_ = -1;
  int input_ = -1;   // the program's standard input
  int output_ = -1;  // the program's standard output
  std::string unread_;
  std::chrono::steady_clock::time_point started_;
};

// A program beside the benchmark's own executable.
std::filesystem::path beside_this_program(const char* name);
