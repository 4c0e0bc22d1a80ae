#include "platform/x11/xdg_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace tavrelo::platform::x11 {

Status XdgOpener::launch(const std::string& target) {
  if (target.empty()) return Error("Nothing to open");
  std::vector<char*> argv{program_.data(), const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  const int failed = ::posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed != 0) return Error("Failed to start " + program_ + ": " + std::strerror(failed));
  // Reaped in the background so that no zombie stays behind; the opener may run for long.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return {};
}

Status XdgOpener::open_url(std::string_view url) {
  return launch(std::string(url));
}

Status XdgOpener::open_path(const std::filesystem::path& path) {
  return launch(path.string());
}

Status XdgOpener::edit(const std::filesystem::path& path) {
  return launch(path.string());
}

Status XdgOpener::reveal(const std::filesystem::path& path) {
  std::error_code error;
  const auto folder = std::filesystem::is_directory(path, error) ? path : path.parent_path();
  return launch(folder.empty() ? path.string() : folder.string());
}

}  // namespace tavrelo::platform::x11
