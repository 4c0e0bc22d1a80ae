#include "platform/local/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/local/fd_io.h"
#include "utils/random.h"
#include "utils/unique_fd.h"

namespace tavrelo::platform::local {

namespace {

namespace fs = std::filesystem;

std::string errno_text() {
  return std::strerror(errno);
}

fs::path temp_sibling(const fs::path& path) {
  std::array<std::uint8_t, 8> random{};
  fill_secure_random(random);
  std::string suffix;
  for (auto byte : random) suffix += "0123456789abcdef"[byte >> 4], suffix += "0123456789abcdef"[byte & 15];
  return path.parent_path() / ("." + path.filename().string() + "." + suffix + ".tmp");
}

// A failed step of a write: what was being done, and the system's error number.
struct WriteFailure {
  std::string_view step;
  int code = 0;
};

std::string system_text(int code) {
  return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

Error described(const WriteFailure& failure, const fs::path& path) {
  return Error("Failed to " + std::string(failure.step) + " " + path.filename().string() + ": " +
               std::strerror(failure.code));
}

// Writes `data` to a new file (which must not exist) with mode 0600 and flushes it to disk.
std::optional<WriteFailure> write_new_file(const fs::path& path, std::span<const std::uint8_t> data) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (fd.get() < 0) return WriteFailure{"create", errno};
  if (!write_all(fd.get(), data)) return WriteFailure{"write", errno};
  if (::fsync(fd.get()) != 0 || fd.close_now() != 0) return WriteFailure{"flush", errno};
  return std::nullopt;
}

// Writes a temporary file beside `path` and renames it over; the failure names the temporary file
// for steps before the rename.
std::optional<std::pair<WriteFailure, fs::path>> replace_through_temp(const fs::path& path,
                                                                      std::span<const std::uint8_t> data) {
  const fs::path temp = temp_sibling(path);
  if (auto failure = write_new_file(temp, data)) {
    ::unlink(temp.c_str());
    return std::pair{*failure, temp};
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    return std::pair{WriteFailure{"replace", code}, path};
  }
  return std::nullopt;
}

}  // namespace

Status ensure_private_folder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return Error("Failed to create folder " + folder.filename().string() + ": " + error.message());
  if (::chmod(folder.c_str(), 0700) != 0)
    return Error("Failed to restrict folder " + folder.filename().string() + ": " + errno_text());
  return {};
}

Status write_private_file(const fs::path& path, std::span<const std::uint8_t> data) {
  if (auto failure = replace_through_temp(path, data)) return described(failure->first, failure->second);
  return {};
}

Status write_private_file_system_text(const fs::path& path, std::span<const std::uint8_t> data) {
  if (auto failure = replace_through_temp(path, data)) return Error(system_text(failure->first.code));
  return {};
}

Result<Bytes> read_whole_file(const fs::path& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return Error(system_text(errno));
  Bytes data;
  std::array<std::uint8_t, 4096> chunk{};
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
    if (n == 0) return data;
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error(system_text(errno));
    }
    data.insert(data.end(), chunk.begin(), chunk.begin() + n);
  }
}

Result<bool> create_private_file_once(const fs::path& path, std::span<const std::uint8_t> data) {
  const fs::path temp = temp_sibling(path);
  if (auto failure = write_new_file(temp, data)) {
    ::unlink(temp.c_str());
    return described(*failure, temp);
  }
  // link() never replaces an existing name, unlike rename(): the first writer wins.
  const int linked = ::link(temp.c_str(), path.c_str());
  const int link_errno = errno;
  ::unlink(temp.c_str());
  if (linked == 0) return true;
  if (link_errno == EEXIST) return false;
  return Error("Failed to create " + path.filename().string() + ": " + std::strerror(link_errno));
}

Result<std::optional<Bytes>> read_file_if_present(const fs::path& path) {
  // Absence is told by the failed open itself: a later existence check would turn a file that
  // another writer creates in between into a read error.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::optional<Bytes>{};
    return Error("Failed to read " + path.filename().string());
  }
  Bytes data;
  std::array<std::uint8_t, 4096> chunk{};
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error("Failed to read " + path.filename().string());
    }
    data.insert(data.end(), chunk.begin(), chunk.begin() + n);
  }
  return std::optional<Bytes>{std::move(data)};
}

Status erase_file(const fs::path& path) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0 && errno == ENOENT) return {};
  if (fd.get() >= 0) {
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
      return Error("Failed to erase " + path.filename().string() + ": " + errno_text());
    const std::array<std::uint8_t, 4096> zeros{};
    for (off_t left = S_ISREG(info.st_mode) ? info.st_size : 0; left > 0;) {
      const auto chunk = static_cast<std::size_t>(std::min<off_t>(left, zeros.size()));
      if (!write_all(fd.get(), std::span(zeros.data(), chunk)))
        return Error("Failed to erase " + path.filename().string() + ": " + errno_text());
      left -= static_cast<off_t>(chunk);
    }
    if (::fsync(fd.get()) != 0 || fd.close_now() != 0)
      return Error("Failed to erase " + path.filename().string() + ": " + errno_text());
  } else if (errno != ELOOP) {
    return Error("Failed to erase " + path.filename().string() + ": " + errno_text());
  }
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    return Error("Failed to remove " + path.filename().string() + ": " + errno_text());
  return {};
}

}  // namespace tavrelo::platform::local
