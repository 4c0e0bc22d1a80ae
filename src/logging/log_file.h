#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::log {

// An open file that is only ever appended to; closed when dropped.
class LogFile {
 public:
  // The file opened for appending and created when missing; none when that fails.
  static std::optional<LogFile> open_for_append(const std::filesystem::path& path);

  LogFile(LogFile&& other) noexcept;
  LogFile& operator=(LogFile&& other) noexcept;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  ~LogFile();

  // Writes all of `text`; the failure carries the system's error text.
  Status append(std::string_view text);

 private:
  explicit LogFile(int fd) : fd_(fd) {}
  void close() noexcept;

  int fd_ = -1;
};

}  // namespace tavrelo::log
