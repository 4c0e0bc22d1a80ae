#include "host/server/page_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/local/fd_io.h"
#include "utils/path_safety.h"
#include "utils/unique_fd.h"

namespace tavrelo::host {

namespace {

namespace fs = std::filesystem;

Error read_error(std::string_view cause) {
  return Error("Failed to read file: " + std::string(cause));
}

Error write_error(std::string_view cause) {
  return Error("Failed to write file: " + std::string(cause));
}

Error write_errno() {
  return write_error(std::strerror(errno));
}

std::string mebibytes(std::uint64_t bytes) {
  return std::to_string(bytes >> 20) + " MiB";
}

// Opens `name` in the folder without following a link and without blocking on a pipe; the
// file is emptied only once it proves to be a plain file with no other name.
Status write_in_directory(const UniqueFd& directory, const std::string& name, std::string_view contents,
                          mode_t mode) {
  if (!is_plain_file_name(name)) return write_error("not a file name");
  UniqueFd file(::openat(directory.get(), name.c_str(),
                         O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode));
  if (!file.valid()) return errno == ELOOP ? write_error("the path is a symbolic link") : write_errno();
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return write_errno();
  if (!S_ISREG(info.st_mode)) return write_error("not a regular file");
  if (info.st_nlink > 1) return write_error("the file has other names");
  if (::ftruncate(file.get(), 0) != 0) return write_errno();
  if (!platform::local::write_all(file.get(), contents)) return write_errno();
  return {};
}

}  // namespace

Result<std::string> read_regular_file(const fs::path& path, std::uint64_t max_bytes) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return read_error(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return read_error(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return read_error("not a regular file");
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > max_bytes)
    return read_error("the file is too large (" + mebibytes(size) + ", at most " + mebibytes(max_bytes) +
                      ")");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t n = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return read_error(std::strerror(errno));
    if (n == 0) break;  // the file shrank meanwhile
    filled += static_cast<std::size_t>(n);
  }
  bytes.resize(filled);
  return bytes;
}

Status write_chosen_file(const fs::path& path, std::string_view contents) {
  if (!path.is_absolute()) return write_error("not an absolute path");
  UniqueFd directory(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.valid()) return write_errno();
  return write_in_directory(directory, path.filename().string(), contents, 0644);
}

}  // namespace tavrelo::host
