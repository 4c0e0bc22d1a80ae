#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mfa/accounts/vault_payload.h"
#include "utils/result.h"

// An account's two secret entries in the preferences table, each protected as a whole: the
// one-time-password secret ("mfa_secret_" + uuid) and the password payload ("vault_payload_" +
// uuid). A missing row and an empty one both mean "no such secret"; cleared entries stay as empty
// rows. Each read or write takes the shared connection's lock itself, so no caller may hold it.
namespace tavrelo::mfa {

inline constexpr std::string_view kTotpSecretPrefix = "mfa_secret_";
inline constexpr std::string_view kVaultPayloadPrefix = "vault_payload_";

std::string totp_secret_key(std::string_view uuid);
std::string vault_payload_key(std::string_view uuid);

Status store_totp_secret(std::string_view uuid, std::string_view secret);
Status store_vault_payload(std::string_view uuid, const VaultSecretPayload& payload);
Status clear_totp_secret(std::string_view uuid);
Status clear_vault_payload(std::string_view uuid);

// In this order: a failed read, "not found" (even when protection is unavailable), protection
// unavailable, then a payload that does not read as JSON.
Result<VaultSecretPayload> load_vault_payload(std::string_view uuid);
Result<std::string> load_totp_secret(std::string_view uuid);

// Any failure becomes "no payload": for callers that only ask what an account has.
std::optional<VaultSecretPayload> payload_result_ok(Result<VaultSecretPayload> loaded);

// The one-time-password entry exists and is not empty; it is not opened. A failed read is false.
bool has_totp_secret(std::string_view uuid);

// The account's one-time-password secret: its own entry, else the payload's `totp_secret`.
Result<std::string> resolve_totp_secret(std::string_view uuid);

// The entry's text exactly as stored ("dpapi:..." or empty), none for a missing row.
Result<std::optional<std::string>> read_stored_entry(std::string_view key);
// Puts back what `read_stored_entry` gave (a missing row comes back as an empty one).
Status restore_stored_entry(std::string_view key, const std::optional<std::string>& stored);

}  // namespace tavrelo::mfa
