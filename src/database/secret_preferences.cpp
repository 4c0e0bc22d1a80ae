#include "database/secret_preferences.h"

#include <algorithm>
#include <array>

#include "utils/threads/guarded_value.h"

namespace tavrelo::database {

namespace {

constexpr std::array<std::string_view, 9> kStoreProtectedKeys{
    "ollama_api_key",          "ai_web_search_api_key",    "telegram_bot_token",
    "sync_lan_token",          "todoist_api_token",        "lan_crypto_secret",
    "recommendation_hash_key", "youtube_search_relay_key", "telegram_relay_key",
};

// Vault PIN material, the unlock limiter and per-account secrets; the vault writes the secrets
// already protected.
constexpr std::array<std::string_view, 3> kVaultSecretKeys{"vault_pin_v1_salt", "vault_pin_v1_verifier",
                                                           kVaultUnlockLimiterKey};
constexpr std::array<std::string_view, 2> kVaultSecretPrefixes{"mfa_secret_", "vault_payload_"};

bool is_vault_secret(std::string_view key) {
  return std::ranges::find(kVaultSecretKeys, key) != kVaultSecretKeys.end() ||
         std::ranges::any_of(kVaultSecretPrefixes,
                             [key](std::string_view prefix) { return key.starts_with(prefix); });
}

GuardedValue<std::shared_ptr<SecretProtector>>& protector_slot() {
  static GuardedValue<std::shared_ptr<SecretProtector>> slot;
  return slot;
}

}  // namespace

void set_secret_protector(std::shared_ptr<SecretProtector> protector) {
  protector_slot().set(std::move(protector));
}

std::shared_ptr<SecretProtector> secret_protector() {
  return protector_slot().get();
}

bool is_store_protected_preference(std::string_view key) {
  return std::ranges::find(kStoreProtectedKeys, key) != kStoreProtectedKeys.end();
}

bool is_secret_preference(std::string_view key) {
  return is_store_protected_preference(key) || is_vault_secret(key);
}

bool is_vault_managed_preference(std::string_view key) {
  return key == "vault_biometric_enabled" || is_vault_secret(key);
}

bool is_protected_text(std::string_view stored) {
  return stored.starts_with(kProtectedPrefix);
}

}  // namespace tavrelo::database
