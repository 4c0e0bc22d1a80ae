#include "support/window_manager.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

#include "support/process_end.h"

extern char** environ;

namespace tavrelo::testing {

namespace {

// Starts `args` with DISPLAY set to `display`, its output discarded; -1 when it cannot start.
pid_t spawn_on(const std::string& display, std::vector<std::string> args) {
  std::vector<std::string> environment{"DISPLAY=" + display};
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::string_view(*entry).rfind("DISPLAY=", 0) != 0) environment.emplace_back(*entry);
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// True once a window manager has set _NET_SUPPORTING_WM_CHECK on the root window.
bool manager_announced(const std::string& display) {
  const pid_t probe = spawn_on(display, {"sh", "-c", "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"});
  if (probe < 0) return false;
  int status = 0;
  ::waitpid(probe, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

WindowManager::WindowManager(const std::string& display, bool compositing) {
  manager_ = spawn_on(display, {"openbox", "--sm-disable"});
  if (manager_ < 0) return;
  for (int attempt = 0; attempt < 200 && !running_; ++attempt) {
    running_ = manager_announced(display);
    if (!running_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (running_ && compositing) compositor_ = spawn_on(display, {"xcompmgr"});
}

WindowManager::~WindowManager() {
  end_process(compositor_);
  end_process(manager_);
}

TrayPanel::TrayPanel(const std::string& display) : panel_(spawn_on(display, {"tint2"})) {}

TrayPanel::~TrayPanel() {
  end_process(panel_);
}

}  // namespace tavrelo::testing
