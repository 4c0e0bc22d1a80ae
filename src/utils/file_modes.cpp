#include "utils/file_modes.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace tavrelo {

namespace {

namespace fs = std::filesystem;

constexpr mode_t kPrivateMask = 077;
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kNewFolderMode = 0777;

// The mask the process started with; negative while it is still the process's own.
std::atomic<int> user_mask{-1};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

Error os_error(int code) {
  return Error(std::error_code(code, std::generic_category()).message());
}

// The mode the user's mask would have given to something created with `requested`; none when
// the process mask is the user's, so creation gave it already.
std::optional<mode_t> user_mode(mode_t requested) {
  const int mask = user_mask.load(std::memory_order_relaxed);
  if (mask < 0) return std::nullopt;
  return requested & ~static_cast<mode_t>(mask);
}

}  // namespace

void make_created_files_private() {
  const mode_t previous = ::umask(kPrivateMask);
  int unset = -1;
  // A second call would find the private mask, not the user's.
  user_mask.compare_exchange_strong(unset, static_cast<int>(previous));
}

Status write_file_for_user(const fs::path& path, std::string_view bytes) {
  // "x" creates exclusively, so a mode is given only to a file this call made.
  File file(std::fopen(path.c_str(), "wbx"));
  if (file) {
    if (auto mode = user_mode(kNewFileMode); mode && ::fchmod(::fileno(file.get()), *mode) != 0)
      return os_error(errno);
  } else {
    if (errno != EEXIST) return os_error(errno);
    file.reset(std::fopen(path.c_str(), "wb"));
    if (!file) return os_error(errno);
  }
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    return os_error(errno);
  if (std::fclose(file.release()) != 0) return os_error(errno);
  return {};
}

Status create_folders_for_user(const fs::path& folder) {
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path step = folder; !step.empty() && !fs::exists(step, error); step = step.parent_path()) {
    missing.push_back(step);
    if (step == step.parent_path()) break;
  }
  for (auto step = missing.rbegin(); step != missing.rend(); ++step) {
    if (::mkdir(step->c_str(), kNewFolderMode) != 0) {
      if (errno == EEXIST) continue;  // made meanwhile by someone else: theirs to keep
      return os_error(errno);
    }
    if (auto mode = user_mode(kNewFolderMode); mode && ::chmod(step->c_str(), *mode) != 0)
      return os_error(errno);
  }
  if (!fs::is_directory(folder, error)) return os_error(error ? error.value() : ENOTDIR);
  return {};
}

}  // namespace tavrelo
