#pragma once

#include <string>
#include <string_view>

#include "utils/result.h"

// The failures every vault operation shares, as the pages receive them.
namespace tavrelo::mfa {

inline constexpr std::string_view kProtectionUnavailable = "OS Credential Manager is unavailable or locked";
inline constexpr std::string_view kVaultLocked = "Vault is locked";
inline constexpr std::string_view kUnsupportedTotpSecret =
    "Unsupported TOTP provider (not RFC 6238 compliant)";
inline constexpr std::string_view kCodeRateLimited = "Rate limited: max 1 MFA execution per second";
inline constexpr std::string_view kTooManyUnlockAttempts =
    "Too many unsuccessful unlock attempts. Try again later.";

inline Error vault_error(std::string_view text) {
  return Error(std::string(text));
}

inline Error secret_not_found(std::string_view uuid) {
  return Error("Secret not found in Keyring for uuid: " + std::string(uuid));
}

inline Error alias_exists(std::string_view alias) {
  return Error("Alias '" + std::string(alias) + "' already exists");
}

// A failed preference read or write, or a payload that does not read or write as JSON.
inline Error vault_database_error(std::string_view text) {
  return Error("Database error: " + std::string(text));
}

inline bool is_secret_not_found(const Error& error) {
  return error.message.starts_with("Secret not found in Keyring for uuid: ");
}

}  // namespace tavrelo::mfa
