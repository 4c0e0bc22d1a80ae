#include "support/xvfb_display.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include "support/process_end.h"

extern char** environ;

namespace tavrelo::testing {

namespace {

// Reads the display number Xvfb writes to `fd` once it is ready for clients; empty when it exits
// first (the pipe's only write end goes with it). No deadline of its own: on a loaded machine Xvfb
// has taken over 20 seconds to start, and a server that hangs is the test runner's timeout to catch.
std::string read_display_number(int fd) {
  std::string number;
  for (;;) {
    char ch = 0;
    const ssize_t got = ::read(fd, &ch, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return {};
    if (ch == '\n') return number;
    number += ch;
  }
}

}  // namespace

XvfbDisplay::XvfbDisplay(std::string screen, std::optional<int> display_number) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's copy of the write end must stay open across exec: Xvfb writes to it.
  const int child_fd = 3;
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], child_fd);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Auto-repeat off ("-r"): on a loaded machine a typed key's release can come late enough for
  // the server to repeat the key ("sig" arriving as "siiiiig").
  std::vector<std::string> args{"Xvfb",       "-displayfd", std::to_string(child_fd),
                                "-screen",    "0",          screen,
                                "-nolisten",  "tcp",        "-noreset",
                                "-r",         "+extension", "RECORD",
                                "+extension", "XTEST"};
  if (display_number) args.insert(args.begin() + 1, ":" + std::to_string(*display_number));
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (spawned != 0) {
    pid_ = -1;
    ::close(pipe_fds[0]);
    return;
  }
  const std::string number = read_display_number(pipe_fds[0]);
  ::close(pipe_fds[0]);
  if (number.empty()) return;
  name_ = ":" + number;
  if (const char* before = std::getenv("DISPLAY")) {
    had_display_ = true;
    previous_display_ = before;
  }
  ::setenv("DISPLAY", name_.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
  if (!name_.empty()) {
    if (had_display_)
      ::setenv("DISPLAY", previous_display_.c_str(), 1);
    else
      ::unsetenv("DISPLAY");
  }
  end_process(pid_);
}

std::unique_ptr<XvfbDisplay> XvfbDisplay::on_unshared_number() {
  // Spread by process, so that test programs running side by side rarely try the same numbers; a
  // number in use makes the server exit, and the next one is tried.
  const int first = 3000 + static_cast<int>(::getpid() % 1000) * 8;
  for (int number = first; number < first + 8; ++number) {
    auto display = std::make_unique<XvfbDisplay>("1280x800x24", number);
    if (display->running()) return display;
  }
  return nullptr;
}

XvfbDisplay& shared_xvfb_display() {
  // Ended by the destructor at exit, after every test.
  static XvfbDisplay display;
  return display;
}

}  // namespace tavrelo::testing
