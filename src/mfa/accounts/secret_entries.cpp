#include "mfa/accounts/secret_entries.h"

#include "database/preference_store.h"
#include "mfa/accounts/secret_protection.h"
#include "mfa/vault_error.h"

namespace tavrelo::mfa {

namespace {

Status write_entry(const std::string& key, std::string_view stored) {
  Status written = database::write_preference(key, stored);
  if (!written) return vault_database_error(written.error_text());
  return {};
}

Status protect_and_write(const std::string& key, std::string_view plain) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string stored, protect_secret(plain));
  return write_entry(key, stored);
}

// Steps shared by both entries: read, "not found" for a missing or empty row, then open it.
Result<std::string> open_entry(const std::string& key, std::string_view uuid) {
  TAVRELO_ASSIGN_OR_RETURN(const auto stored, read_stored_entry(key));
  if (!stored || stored->empty()) return secret_not_found(uuid);
  return unprotect_secret(*stored);
}

}  // namespace

std::string totp_secret_key(std::string_view uuid) {
  return std::string(kTotpSecretPrefix) + std::string(uuid);
}

std::string vault_payload_key(std::string_view uuid) {
  return std::string(kVaultPayloadPrefix) + std::string(uuid);
}

Status store_totp_secret(std::string_view uuid, std::string_view secret) {
  return protect_and_write(totp_secret_key(uuid), secret);
}

Status store_vault_payload(std::string_view uuid, const VaultSecretPayload& payload) {
  return protect_and_write(vault_payload_key(uuid), payload_json_text(payload));
}

Status clear_totp_secret(std::string_view uuid) {
  return write_entry(totp_secret_key(uuid), "");
}

Status clear_vault_payload(std::string_view uuid) {
  return write_entry(vault_payload_key(uuid), "");
}

Result<VaultSecretPayload> load_vault_payload(std::string_view uuid) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string text, open_entry(vault_payload_key(uuid), uuid));
  auto payload = parse_payload_json(text);
  if (!payload) return vault_database_error(payload.error_text());
  return payload;
}

Result<std::string> load_totp_secret(std::string_view uuid) {
  return open_entry(totp_secret_key(uuid), uuid);
}

std::optional<VaultSecretPayload> payload_result_ok(Result<VaultSecretPayload> loaded) {
  if (!loaded) return std::nullopt;
  return std::move(loaded).value();
}

bool has_totp_secret(std::string_view uuid) {
  const auto stored = read_stored_entry(totp_secret_key(uuid));
  return stored.ok() && stored->has_value() && !(*stored)->empty();
}

Result<std::string> resolve_totp_secret(std::string_view uuid) {
  if (auto secret = load_totp_secret(uuid)) return secret;
  TAVRELO_ASSIGN_OR_RETURN(VaultSecretPayload payload, load_vault_payload(uuid));
  if (!payload.totp_secret) return secret_not_found(uuid);
  return std::move(*payload.totp_secret);
}

Result<std::optional<std::string>> read_stored_entry(std::string_view key) {
  auto stored = database::read_preference(key);
  if (!stored) return vault_database_error(stored.error_text());
  return std::move(stored).value();
}

Status restore_stored_entry(std::string_view key, const std::optional<std::string>& stored) {
  return write_entry(std::string(key), stored.value_or(""));
}

}  // namespace tavrelo::mfa
