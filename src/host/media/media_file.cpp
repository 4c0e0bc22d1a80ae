#include "host/media/media_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <system_error>

#include "utils/path_safety.h"

namespace tavrelo::host {

namespace {

namespace fs = std::filesystem;

Error system_error(int code) {
  return Error(std::error_code(code, std::generic_category()).message());
}

bool inside_a_root(const fs::path& path, const std::vector<fs::path>& roots) {
  return std::any_of(roots.begin(), roots.end(),
                     [&](const fs::path& root) { return lies_within(root, path); });
}

// Where the open descriptor really points, whatever links led to it.
std::optional<fs::path> opened_path(int fd) {
  std::error_code error;
  fs::path target = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
  if (error) return std::nullopt;
  return target;
}

}  // namespace

Result<MediaFile> open_media_file(const fs::path& path, const std::vector<fs::path>& roots) {
  if (path.native().find('\0') != std::string::npos) return system_error(ENOENT);
  // Checked before opening: a path outside the roots is never opened, not even a pipe or device.
  if (!inside_a_root(path, roots)) return Error(std::string(kOutsideMediaFolders));
  // Non-blocking, so that a pipe placed inside a root cannot hold the worker at open.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) return system_error(errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return system_error(errno);
  if (!S_ISREG(info.st_mode)) return Error(std::string(kNotARegularFile));
  std::optional<fs::path> opened = opened_path(fd.get());
  if (!opened || !inside_a_root(*opened, roots)) return Error(std::string(kOutsideMediaFolders));
  return MediaFile{std::move(fd), static_cast<std::uint64_t>(info.st_size)};
}

}  // namespace tavrelo::host
