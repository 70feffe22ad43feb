// The built program driven as a user would drive it, on a virtual screen with a window
// manager: type a product page address, "获取视频", read the address shown, "下载本地",
// accept the save dialog, find the video saved. The loopback server is the program's
// proxy, so it answers for the real video host too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback_server.h"

namespace {

namespace fs = std::filesystem;
using test_support::LoopbackServer;
using test_support::Reply;
using test_support::Request;

constexpr const char* kVideoAddress =
    "http://cloud.video.taobao.com/play/u/2718/p/1/e/6/t/1/314.mp4";

// Long enough for a cold web engine on a busy machine; a passing run never waits it out.
bool eventually(const std::function<bool()>& condition) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// A process of the test's own, ended when the test ends.
class Child {
 public:
  Child(std::vector<std::string> command, const std::vector<std::string>& environment,
        int keep_fd = -1) {
    pid_ = fork();
    if (pid_ != 0) return;
    for (const std::string& variable : environment) putenv(strdup(variable.c_str()));
    if (keep_fd >= 0) fcntl(keep_fd, F_SETFD, 0);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  ~Child() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  int pid() const { return pid_; }
  // The exit code once the process has ended by itself; -1 while it runs or when killed.
  bool ended(int& exit_code) {
    int status = 0;
    if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      killed_by_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    exit_code = exit_code_;
    return exited_;
  }
  // The signal the process died of once it has ended; 0 when it exited.
  int killed_by() const { return killed_by_; }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int exit_code_ = -1;
  int killed_by_ = 0;
};

std::string video_bytes() {
  std::string bytes(200 * 1024, '\0');
  unsigned state = 271828;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 16);
  }
  return bytes;
}

// Every file below `folder`, hidden ones included, relative to it.
std::vector<std::string> files_under(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string path = fs::relative(entry.path(), folder).string();
    if (!entry.is_directory()) files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += part + " ";
  return text;
}

std::string file_bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Whether a GL driver is loaded into the process: a vendor library behind the GL
// dispatch libraries, or a Mesa DRI driver.
bool loads_gl_driver(int pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::string file = line.substr(line.rfind('/') + 1);
    if (file.starts_with("libGLX_") || file.starts_with("libEGL_") ||
        file.find("_dri.so") != std::string::npos)
      return true;
  }
  return false;
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("velvora-e2e-" + std::to_string(getpid()));
    temp_ = home_ / "tmp";
    fs::remove_all(home_);
    fs::create_directories(temp_);
  }
  void TearDown() override {
    program_.reset();
    window_manager_.reset();
    screen_.reset();
    fs::remove_all(home_);
    fs::remove(window_manager_ready());
  }

  fs::path window_manager_ready() const { return home_.string() + "-window-manager-ready"; }

  // Starts Xvfb on a display it picks itself, and the window manager; false when either
  // does not come up. A window mapped while the window manager is still starting can be
  // left unmapped, so this waits until it says it is ready, as a desktop is before the
  // user starts anything.
  bool start_screen() {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return false;
    fcntl(pipe_fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(pipe_fds[1], F_SETFD, FD_CLOEXEC);
    screen_ = std::make_unique<Child>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0",
                                 "1920x1080x24", "-nolisten", "tcp"},
        std::vector<std::string>{}, pipe_fds[1]);
    close(pipe_fds[1]);
    std::string number;
    char c;
    while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    // Beside the program's home, which must hold nothing but what the program leaves.
    const fs::path ready = window_manager_ready();
    window_manager_ = std::make_unique<Child>(
        std::vector<std::string>{"openbox", "--startup", "touch '" + ready.string() + "'"},
        std::vector<std::string>{"DISPLAY=" + display_});
    return eventually([&] { return fs::exists(ready); });
  }

  void start_program(int proxy_port) {
    const std::string home = home_.string();
    const std::string proxy = "http://127.0.0.1:" + std::to_string(proxy_port);
    program_ = std::make_unique<Child>(
        std::vector<std::string>{VELVORA_BINARY},
        std::vector<std::string>{
            "DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb", "HOME=" + home,
            "XDG_CONFIG_HOME=" + home + "/.config", "XDG_DATA_HOME=" + home + "/.local/share",
            "XDG_CACHE_HOME=" + home + "/.cache", "TMPDIR=" + temp_.string(), "http_proxy=" + proxy,
            "HTTP_PROXY=" + proxy, "no_proxy=", "NO_PROXY="});
  }

  // Runs an X command on the test's display; its output.
  std::string x(const std::string& command) const {
    std::string output;
    FILE* pipe = popen(("DISPLAY=" + display_ + " " + command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      output.append(buffer, got);
    pclose(pipe);
    return output;
  }

  // The first visible window of the program whose title matches; empty when none.
  std::string window_named(const std::string& pattern) const {
    std::istringstream ids(x("xdotool search --all --onlyvisible --pid " +
                             std::to_string(program_->pid()) + " --name '" + pattern + "'"));
    std::string id;
    ids >> id;
    return id;
  }

  // Clicks at a point of a window's client area.
  void click(const std::string& window, int left, int top) const {
    x("xdotool mousemove --window " + window + " " + std::to_string(left) + " " +
      std::to_string(top) + " click 1");
  }

  // A window's outer rectangle (left, top, width, height): its client area as the X server
  // has it, grown by the frame that the window manager says it draws around it.
  std::array<int, 4> outer_rectangle(const std::string& window) const {
    const std::string client = x("xwininfo -id " + window);
    const auto number_after = [&](const std::string& label) {
      const std::size_t at = client.find(label);
      return at == std::string::npos ? -1 : std::atoi(client.c_str() + at + label.size());
    };
    int left = 0, right = 0, top = 0, bottom = 0;
    const std::string frame = x("xprop -id " + window + " _NET_FRAME_EXTENTS");
    const std::size_t values = frame.find('=');
    if (values == std::string::npos || std::sscanf(frame.c_str() + values + 1, "%d , %d , %d , %d",
                                                   &left, &right, &top, &bottom) != 4)
      return {};
    return {number_after("Absolute upper-left X:") - left,
            number_after("Absolute upper-left Y:") - top, number_after("Width:") + left + right,
            number_after("Height:") + top + bottom};
  }

  // For a person to look at, when asked for: `front` moved to the top-left corner and
  // raised, so that it hides nothing, after a moment for the windows to paint.
  void screenshot(const std::string& name, const std::string& front) const {
    const char* folder = std::getenv("VELVORA_SCREENSHOT_DIR");
    if (folder == nullptr) return;
    x("xdotool windowmove " + front + " 40 40 windowraise " + front);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    x("import -window root '" + std::string(folder) + "/" + name + ".png'");
  }

  // From a product page address typed into MainWindow to "下载本地" clicked; the main
  // window, or empty when a step failed.
  std::string ask_for_the_video(const LoopbackServer& server) {
    std::string main;
    if (!eventually([&] { return !(main = window_named("Velvora")).empty(); })) return {};
    // 编辑框1 at 72,9 (432 x 24); 按钮1 at 16,80 and 按钮2 at 280,80 (224 x 32); 编辑框3 at 72,49.
    click(main, 72 + 100, 9 + 12);
    x("xdotool type --delay 5 '" + server.url("/item.htm?id=1") + "'");
    click(main, 16 + 112, 80 + 16);

    // The address shown, as the user would copy it out of 编辑框3.
    std::string shown;
    if (!eventually([&] {
          click(main, 72 + 100, 49 + 12);
          x("xdotool key ctrl+a ctrl+c");
          shown = x("xclip -o -selection clipboard");
          return shown == kVideoAddress;
        })) {
      ADD_FAILURE() << "address shown: " << shown;
      return {};
    }
    click(main, 280 + 112, 80 + 16);
    return main;
  }

  // Presses Return in the save dialog until `done`, in case the first press came before
  // the dialog took keys.
  bool accept_save_dialog(const std::string& dialog, const std::function<bool()>& done) {
    return eventually([&] {
      if (done()) return true;
      if (!window_named("另存为").empty()) {
        x("xdotool windowactivate --sync " + dialog + " key --clearmodifiers Return");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
      return false;
    });
  }

  fs::path home_;
  fs::path temp_;  // the program's temporary folder
  std::string display_;
  std::unique_ptr<Child> screen_;
  std::unique_ptr<Child> window_manager_;
  std::unique_ptr<Child> program_;
};

TEST_F(EndToEnd, FromAProductPageAddressToTheSavedVideo) {
  const std::string video = video_bytes();
  LoopbackServer server([&](const Request& request) {
    const std::string& line = request.request_line;
    if (line.find("/item.htm") != std::string::npos)
      return Reply{test_support::http_response(
          200, R"(var g_config = {"imgVedioID":"314","pic":"x","userId":"2718","shop":"y"};)")};
    if (line.find(std::string(" ") + kVideoAddress + " ") != std::string::npos)
      return Reply{test_support::http_response(200, video, "Content-Type: video/mp4\r\n")};
    return Reply{test_support::http_response(404, "")};
  });
  ASSERT_TRUE(start_screen());
  start_program(server.port());

  const std::string main = ask_for_the_video(server);
  ASSERT_FALSE(main.empty());
  // Nothing the main window shows needs OpenGL, and its driver is tens of megabytes.
  EXPECT_FALSE(loads_gl_driver(program_->pid()));
  std::string save_dialog;
  ASSERT_TRUE(eventually([&] { return !(save_dialog = window_named("另存为")).empty(); }));
  screenshot("save-dialog", save_dialog);
  // Return accepts the suggested name.
  const fs::path saved = home_ / "Downloads" / "314.mp4";
  ASSERT_TRUE(accept_save_dialog(
      save_dialog, [&] { return fs::exists(saved) && fs::file_size(saved) == video.size(); }));
  EXPECT_TRUE(file_bytes(saved) == video);
  // The browser draws in software, so it brings no GL driver either.
  EXPECT_FALSE(loads_gl_driver(program_->pid()));
  screenshot("saved", window_named("^ ?$"));

  // The proxy was asked for the video host, exactly at the address shown.
  bool asked_for_video = false;
  for (const Request& request : server.requests())
    asked_for_video |=
        request.request_line.rfind(std::string("GET ") + kVideoAddress + " ", 0) == 0;
  EXPECT_TRUE(asked_for_video);

  // Esc closes the main window, the program runs on for the download window (titled
  // blank), and once that is closed too the program ends cleanly.
  const auto close_with_esc = [&](const std::string& name) {
    return eventually([&] {
      const std::string window = window_named(name);
      if (window.empty()) return true;
      x("xdotool windowactivate --sync " + window + " key Escape");
      return false;
    });
  };
  ASSERT_TRUE(close_with_esc("^Velvora"));
  int exit_code = -1;
  EXPECT_FALSE(program_->ended(exit_code));
  ASSERT_TRUE(close_with_esc("^ ?$"));
  ASSERT_TRUE(eventually([&] { return program_->ended(exit_code); }));
  EXPECT_EQ(exit_code, 0);
  // The program kept nothing of its own: no settings, no temporary files.
  EXPECT_EQ(joined(files_under(home_)), "Downloads/314.mp4 ");
}

// The layouts give outer sizes; the window manager draws a frame of its own choosing
// (openbox: 1, 1, 20, 1), and the windows still come out at those sizes, centred.
TEST_F(EndToEnd, WindowsHaveTheirOuterSizeInsideTheWindowManagersFrame) {
  LoopbackServer server([](const Request&) { return Reply{test_support::http_response(404, "")}; });
  ASSERT_TRUE(start_screen());
  start_program(server.port());

  // On 1920 x 1080: ((1920 - 524) / 2, (1080 - 148) / 2) and ((1920 - 152) / 2, (1080 - 78) / 2).
  const std::array<int, 4> main_outer{698, 466, 524, 148};
  const std::array<int, 4> download_outer{884, 501, 152, 78};
  std::string main;
  ASSERT_TRUE(eventually([&] { return !(main = window_named("Velvora")).empty(); }));
  eventually([&] { return outer_rectangle(main) == main_outer; });
  EXPECT_EQ(outer_rectangle(main), main_outer);

  click(main, 280 + 112, 80 + 16);  // 下载本地
  std::string download;
  ASSERT_TRUE(eventually([&] { return !(download = window_named("^ ?$")).empty(); }));
  eventually([&] { return outer_rectangle(download) == download_outer; });
  EXPECT_EQ(outer_rectangle(download), download_outer);
  // The frame is the window manager's own, not the one assumed where there is none.
  EXPECT_NE(x("xprop -id " + main + " _NET_FRAME_EXTENTS").find("= 1, 1, 20, 1"),
            std::string::npos);
}

// An address copied together with the line after it, pasted into 编辑框1 by either of
// X's two ways, is fetched alone: the line after it never reaches the HTTP request.
TEST_F(EndToEnd, AnAddressPastedWithTheLineAfterItIsFetchedAlone) {
  LoopbackServer server([&](const Request& request) {
    if (request.request_line.find("/item.htm") != std::string::npos)
      return Reply{test_support::http_response(
          200, R"(var g_config = {"imgVedioID":"314","pic":"x","userId":"2718","shop":"y"};)")};
    return Reply{test_support::http_response(404, "")};
  });
  ASSERT_TRUE(start_screen());
  start_program(server.port());
  std::string main;
  ASSERT_TRUE(eventually([&] { return !(main = window_named("Velvora")).empty(); }));

  const fs::path copied = home_ / "copied.txt";
  std::ofstream(copied) << server.url("/item.htm?id=1") << "\r\n商品详情\n";
  struct Way {
    const char* selection;
    const char* paste;
  };
  for (const Way way : {Way{"clipboard", "key ctrl+v"}, Way{"primary", "click 2"}}) {
    SCOPED_TRACE(way.selection);
    // xclip stays as the selection's owner: its output must not hold up x().
    x(std::string("xclip -selection ") + way.selection + " '" + copied.string() + "' >/dev/null");
    click(main, 72 + 100, 49 + 12);  // 编辑框3 emptied, 编辑框1 emptied and pasted into
    x("xdotool key ctrl+a Delete");
    click(main, 72 + 100, 9 + 12);
    x("xdotool key ctrl+a Delete");
    x("xdotool mousemove --window " + main + " " + std::to_string(72 + 100) + " " +
      std::to_string(9 + 12) + " " + way.paste);
    click(main, 16 + 112, 80 + 16);  // 获取视频
    std::string shown;
    EXPECT_TRUE(eventually([&] {
      click(main, 72 + 100, 49 + 12);
      x("xdotool key ctrl+a ctrl+c");
      shown = x("xclip -o -selection clipboard");
      return shown == kVideoAddress;
    })) << shown;
  }
}

// The program ended while the save dialog is open (the engine is already fetching into
// a temporary file) or while the transfer runs (into "314.mp4.download"): by a
// termination signal, or by the X server going away, as at logout.
struct EndingCase {
  const char* name;
  int signal;  // 0: the X server goes away
  bool in_transfer;
};

void PrintTo(const EndingCase& ending, std::ostream* out) { *out << ending.name; }

class EndToEndEnding : public EndToEnd, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndToEndEnding, TheProgramEndsWithoutLeavingPartsOfTheDownload) {
  const std::string video = video_bytes();
  LoopbackServer server([&](const Request& request) {
    if (request.request_line.find("/item.htm") != std::string::npos)
      return Reply{test_support::http_response(
          200, R"(var g_config = {"imgVedioID":"314","pic":"x","userId":"2718","shop":"y"};)")};
    // A part of the video, then the server stalls.
    return Reply{"HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: " +
                     std::to_string(video.size()) + "\r\n\r\n" + video.substr(0, 64 * 1024),
                 {},
                 /*hold_open=*/true};
  });
  ASSERT_TRUE(start_screen());
  start_program(server.port());
  ASSERT_FALSE(ask_for_the_video(server).empty());
  std::string save_dialog;
  ASSERT_TRUE(eventually([&] { return !(save_dialog = window_named("另存为")).empty(); }));

  if (GetParam().in_transfer) {
    const fs::path partial = home_ / "Downloads" / "314.mp4.download";
    ASSERT_TRUE(accept_save_dialog(save_dialog, [&] { return fs::exists(partial); }));
    // The progress window is centred on the screen as the program's windows are: its
    // centre is that of MainWindow.
    std::string progress;
    ASSERT_TRUE(eventually([&] { return !(progress = window_named("正在下载")).empty(); }));
    const auto centre = [&](const std::string& window) {
      std::istringstream geometry(x("xdotool getwindowgeometry --shell " + window));
      std::map<std::string, int> values;
      for (std::string line; std::getline(geometry, line);)
        if (const auto equals = line.find('='); equals != std::string::npos)
          values[line.substr(0, equals)] = std::atoi(line.substr(equals + 1).c_str());
      return std::pair{values["X"] + values["WIDTH"] / 2, values["Y"] + values["HEIGHT"] / 2};
    };
    const auto [progress_x, progress_y] = centre(progress);
    const auto [main_x, main_y] = centre(window_named("Velvora"));
    EXPECT_LE(std::abs(progress_x - main_x), 2) << progress_x << " against " << main_x;
    EXPECT_LE(std::abs(progress_y - main_y), 2) << progress_y << " against " << main_y;
  } else {
    // The engine fetches while the user is still choosing.
    ASSERT_TRUE(eventually([&] { return !files_under(temp_).empty(); }));
  }

  if (GetParam().signal != 0)
    kill(program_->pid(), GetParam().signal);
  else
    screen_.reset();
  int exit_code = -1;
  ASSERT_TRUE(eventually([&] { return program_->ended(exit_code); }));
  // A signal still ends the program as it would without the clean-up.
  EXPECT_EQ(program_->killed_by(), GetParam().signal);
  EXPECT_EQ(joined(files_under(home_)), "");
  // Nor the engine's scratch folder, empty or not.
  for (const auto& entry : fs::directory_iterator(temp_))
    EXPECT_FALSE(entry.path().filename().string().starts_with("velvora-")) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Endings, EndToEndEnding,
                         ::testing::Values(EndingCase{"term_in_dialog", SIGTERM, false},
                                           EndingCase{"term_in_transfer", SIGTERM, true},
                                           EndingCase{"int_in_dialog", SIGINT, false},
                                           EndingCase{"int_in_transfer", SIGINT, true},
                                           EndingCase{"hup_in_transfer", SIGHUP, true},
                                           EndingCase{"screen_gone_in_transfer", 0, true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
