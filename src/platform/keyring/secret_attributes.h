#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/keyring/secret_keyring.h"

// The attributes the program's keyring items carry. Every item names the data folder it belongs
// to, so two data folders never share a key.
namespace tavrelo::platform::keyring {

// The schema's name, stored with every item.
inline constexpr std::string_view kSecretSchemaName = "com.quorvintalmeshadex.tavrelo.Secret";

inline constexpr std::string_view kDataFolderAttribute = "data_folder";
inline constexpr std::string_view kKindAttribute = "kind";
inline constexpr std::string_view kKeyIdAttribute = "key_id";
inline constexpr std::string_view kTargetAttribute = "target";
inline constexpr std::string_view kUserNameAttribute = "user_name";

inline constexpr std::string_view kProtectionKeyKind = "protection_key";
inline constexpr std::string_view kCredentialKind = "credential";

// The data folder as an absolute path with links and ".." resolved, so that one folder named two
// ways finds the same items.
std::string data_folder_attribute(const std::filesystem::path& data_dir);

// The folder's protection keys, and one of them by its id.
SecretAttributes protection_keys_of(const std::string& folder);
SecretAttributes protection_key_item(const std::string& folder, std::span<const std::uint8_t> key);

// The folder's credential of `target`, and its item with the user name.
SecretAttributes credential_of(const std::string& folder, std::string_view target);
SecretAttributes credential_item(const std::string& folder, std::string_view target,
                                 std::string_view user_name);

}  // namespace tavrelo::platform::keyring
