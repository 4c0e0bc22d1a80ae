#include "platform/keyring/secret_attributes.h"

#include <system_error>

#include "utils/sha256.h"

namespace tavrelo::platform::keyring {

namespace {

// Tells keys apart without saying anything useful about them: 16 hex digits of a hash.
std::string key_id(std::span<const std::uint8_t> key) {
  Sha256 hash;
  hash.update(std::string_view("tavrelo protection key id"));
  hash.update(key);
  return hash.finish_hex().substr(0, 16);
}

}  // namespace

std::string data_folder_attribute(const std::filesystem::path& data_dir) {
  std::error_code error;
  const auto absolute = std::filesystem::absolute(data_dir, error);
  if (error) return data_dir.lexically_normal().string();
  const auto resolved = std::filesystem::weakly_canonical(absolute, error);
  return (error ? absolute.lexically_normal() : resolved).string();
}

SecretAttributes protection_keys_of(const std::string& folder) {
  return {{std::string(kDataFolderAttribute), folder},
          {std::string(kKindAttribute), std::string(kProtectionKeyKind)}};
}

SecretAttributes protection_key_item(const std::string& folder, std::span<const std::uint8_t> key) {
  SecretAttributes attributes = protection_keys_of(folder);
  attributes.emplace(kKeyIdAttribute, key_id(key));
  return attributes;
}

SecretAttributes credential_of(const std::string& folder, std::string_view target) {
  return {{std::string(kDataFolderAttribute), folder},
          {std::string(kKindAttribute), std::string(kCredentialKind)},
          {std::string(kTargetAttribute), std::string(target)}};
}

SecretAttributes credential_item(const std::string& folder, std::string_view target,
                                 std::string_view user_name) {
  SecretAttributes attributes = credential_of(folder, target);
  attributes.emplace(kUserNameAttribute, user_name);
  return attributes;
}

}  // namespace tavrelo::platform::keyring
