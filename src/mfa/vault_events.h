#pragma once

#include <string_view>

// What the vault tells the pages. Nothing is sent before start-up installs the event sink.
namespace tavrelo::mfa {

inline constexpr std::string_view kMfaAccountsUpdatedEvent = "mfa-accounts-updated";
inline constexpr std::string_view kCacheInvalidatedEvent = "cache:invalidated";
inline constexpr std::string_view kVaultLockStateChangedEvent = "vault-lock-state-changed";
inline constexpr std::string_view kMfaSurface = "mfa";

// After a code use: the account list cache is dropped, then "mfa-accounts-updated".
void announce_code_use();
// After an account change: the cache is dropped, then "mfa-accounts-updated" and
// "cache:invalidated" {"surface": "mfa"}.
void announce_account_change();

}  // namespace tavrelo::mfa
