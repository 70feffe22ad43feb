#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

// A virtual X11 screen as a desktop user has one: Xvfb at 1920x1080 with 24-bit colour
// and a window manager (openbox), ready before anything is started on it. Both end when
// this goes.
class VirtualScreen {
 public:
  VirtualScreen();
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  // ":N", or empty when Xvfb or openbox is missing or did not come up.
  const std::string& display() const { return display_; }

 private:
  pid_t server_ = -1;
  pid_t window_manager_ = -1;
  std::string display_;
  std::filesystem::path ready_file_;
};
