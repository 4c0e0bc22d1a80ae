#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace tavrelo::testing {

// Sets the process's file-creation mask, and puts the former one back on destruction.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

// Permission bits in octal, like "0600".
inline std::string octal_mode(std::filesystem::perms mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & std::filesystem::perms::mask));
  return text;
}

// The permission bits of `path` (not following a link), like "0600"; "missing" when absent.
inline std::string mode_of(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  if (error || !std::filesystem::exists(status)) return "missing";
  return octal_mode(status.permissions());
}

}  // namespace tavrelo::testing
