#pragma once

#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/data_protection.h"

namespace tavrelo::platform::local {

// AES-256-GCM under a random 32-byte key kept in "<data_dir>/.keys/user.key" (mode 0600),
// created on first use. A blob is nonce (12 bytes) || ciphertext || tag (16 bytes).
class FileKeyProtection final : public DataProtection {
 public:
  explicit FileKeyProtection(std::filesystem::path data_dir);

  Result<Bytes> protect(std::span<const std::uint8_t> plain) override;
  Result<Bytes> unprotect(std::span<const std::uint8_t> blob) override;

  static std::filesystem::path key_path(const std::filesystem::path& data_dir);

 private:
  Result<Bytes> key();

  std::filesystem::path data_dir_;
  std::mutex mutex_;
  std::optional<Bytes> key_;
};

}  // namespace tavrelo::platform::local
