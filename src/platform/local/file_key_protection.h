#pragma once

#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/data_protection.h"

namespace tavrelo::platform::local {

// The user's data protection under a random key kept in "<data_dir>/.keys/user.key" (mode 0600 in
// a 0700 folder), created on first use: the stand-in where the desktop keeps no keys.
class FileKeyProtection final : public DataProtection {
 public:
  explicit FileKeyProtection(std::filesystem::path data_dir);

  Result<Bytes> protect(std::span<const std::uint8_t> plain) override;
  Result<Bytes> unprotect(std::span<const std::uint8_t> blob) override;

  static std::filesystem::path key_path(const std::filesystem::path& data_dir);
  // The key the file holds; none when there is no file, an error when it is not a key.
  static Result<std::optional<Bytes>> existing_key(const std::filesystem::path& data_dir);

 private:
  Result<Bytes> key();

  std::filesystem::path data_dir_;
  std::mutex mutex_;
  std::optional<Bytes> key_;
};

}  // namespace tavrelo::platform::local
