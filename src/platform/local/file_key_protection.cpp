#include "platform/local/file_key_protection.h"

#include "platform/local/key_files.h"
#include "platform/local/key_sealing.h"
#include "platform/local/private_file.h"

namespace tavrelo::platform::local {

FileKeyProtection::FileKeyProtection(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

std::filesystem::path FileKeyProtection::key_path(const std::filesystem::path& data_dir) {
  return user_key_path(data_dir);
}

Result<std::optional<Bytes>> FileKeyProtection::existing_key(const std::filesystem::path& data_dir) {
  TAVRELO_ASSIGN_OR_RETURN(auto existing, read_file_if_present(key_path(data_dir)));
  if (existing && existing->size() != kProtectionKeySize) return Error("The data protection key is damaged");
  return existing;
}

Result<Bytes> FileKeyProtection::key() {
  std::lock_guard guard(mutex_);
  if (key_) return *key_;
  const auto path = key_path(data_dir_);
  TAVRELO_TRY(ensure_private_folder(path.parent_path()));
  TAVRELO_ASSIGN_OR_RETURN(auto existing, existing_key(data_dir_));
  if (!existing) {
    TAVRELO_TRY(create_private_file_once(path, new_protection_key()));
    // Read back: another process may have created the key first.
    TAVRELO_ASSIGN_OR_RETURN(existing, existing_key(data_dir_));
  }
  if (!existing) return Error("The data protection key is damaged");
  key_ = std::move(*existing);
  return *key_;
}

Result<Bytes> FileKeyProtection::protect(std::span<const std::uint8_t> plain) {
  TAVRELO_ASSIGN_OR_RETURN(const Bytes secret, key());
  return seal_with_key(secret, plain);
}

Result<Bytes> FileKeyProtection::unprotect(std::span<const std::uint8_t> blob) {
  TAVRELO_ASSIGN_OR_RETURN(const Bytes secret, key());
  return open_with_key(secret, blob);
}

}  // namespace tavrelo::platform::local
