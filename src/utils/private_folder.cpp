#include "utils/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavrelo {

namespace {

constexpr mode_t kOwnerOnlyFolderMode = 0700;
constexpr mode_t kOwnerOnlyFileMode = 0600;

std::string last_system_error() {
  return std::strerror(errno);
}

}  // namespace

Result<UniqueFd> open_private_folder(const std::filesystem::path& folder, bool create,
                                     std::string_view description) {
  const std::string what(description);
  if (create && ::mkdir(folder.c_str(), kOwnerOnlyFolderMode) != 0 && errno != EEXIST)
    return Error("Failed to create the " + what + ": " + last_system_error());
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ENOENT && !create) return UniqueFd();
    return Error("Failed to open the " + what + ": " + last_system_error());
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Error("Failed to open the " + what + ": " + last_system_error());
  if (info.st_uid != ::geteuid()) return Error("The " + what + " belongs to another user");
  if ((info.st_mode & 07777) != kOwnerOnlyFolderMode && ::fchmod(fd.get(), kOwnerOnlyFolderMode) != 0)
    return Error("Failed to restrict the " + what + ": " + last_system_error());
  return fd;
}

Status write_new_private_file(int folder_fd, const std::string& name, std::span<const std::uint8_t> bytes) {
  UniqueFd file(::openat(folder_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         kOwnerOnlyFileMode));
  if (!file.valid()) return Error(last_system_error());
  while (!bytes.empty()) {
    const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  if (!bytes.empty() || file.close_now() != 0) {
    const std::string cause = last_system_error();
    ::unlinkat(folder_fd, name.c_str(), 0);
    return Error(cause);
  }
  return {};
}

Result<std::vector<std::uint8_t>> read_private_file(int folder_fd, const std::string& name) {
  UniqueFd file(::openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!file.valid()) return Error(last_system_error());
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return Error(last_system_error());
  if (!S_ISREG(info.st_mode)) return Error("Not a regular file");
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Error(last_system_error());
    if (got == 0) return bytes;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
}

}  // namespace tavrelo
