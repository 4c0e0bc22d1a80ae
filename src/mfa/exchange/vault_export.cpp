#include "mfa/exchange/vault_export.h"

#include "mfa/accounts/secret_entries.h"
#include "mfa/accounts/vault_account_lists.h"
#include "mfa/exchange/vault_csv.h"
#include "mfa/lock/pin_actions.h"
#include "mfa/lock/unlock_limiter.h"
#include "mfa/lock/vault_lock.h"
#include "mfa/vault_error.h"
#include "utils/ascii.h"
#include "utils/rfc3339.h"

namespace tavrelo::mfa {

namespace {

// A missing PIN is refused without a check, so it is not counted as a wrong one.
Status require_export_pin(const std::optional<std::string>& pin) {
  if (!pin) return Error(std::string(kIncorrectPin));
  TAVRELO_ASSIGN_OR_RETURN(const bool right, check_pin_through_limiter(*pin));
  if (!right) return Error(std::string(kIncorrectPin));
  return {};
}

Result<std::vector<VaultExportEntry>> export_entries() {
  TAVRELO_ASSIGN_OR_RETURN(const auto accounts, list_vault_accounts());
  std::vector<VaultExportEntry> entries;
  entries.reserve(accounts.size());
  for (const VaultAccountSummary& account : accounts) {
    TAVRELO_ASSIGN_OR_RETURN(const VaultSecretPayload payload, exported_payload(account.uuid));
    entries.push_back(vault_export_entry(account, payload));
  }
  return entries;
}

}  // namespace

VaultExportEntry vault_export_entry(const VaultAccountSummary& account, const VaultSecretPayload& payload) {
  VaultExportEntry entry;
  entry.uuid = account.uuid;
  entry.alias = account.alias;
  entry.name = account.issuer.value_or(account.alias);
  entry.username = account.username.value_or(account.account_name);
  entry.password = payload.password;
  entry.url = account.url;
  entry.notes = payload.notes;
  entry.totp_secret = payload.totp_secret;
  entry.cipher_type = account.cipher_type;
  entry.is_favorite = account.is_favorite;
  entry.created_at = account.created_at;
  return entry;
}

std::string vault_export_csv(const std::vector<VaultExportEntry>& entries) {
  std::string text(kVaultCsvHeader);
  const auto or_empty = [](const std::optional<std::string>& value) -> std::string_view {
    return value ? std::string_view(*value) : std::string_view();
  };
  for (const VaultExportEntry& entry : entries) {
    text += csv_line({entry.name, or_empty(entry.url), entry.username, or_empty(entry.password),
                      or_empty(entry.notes), or_empty(entry.totp_secret)});
  }
  return text;
}

std::string vault_export_json(std::vector<VaultExportEntry> entries, std::string exported_at) {
  VaultExportDocument document;
  document.exported_at = std::move(exported_at);
  document.total_items = entries.size();
  document.items = std::move(entries);
  return json::to_text(json::write_value(document), json::Layout::Pretty);
}

Result<VaultSecretPayload> exported_payload(std::string_view uuid) {
  auto loaded = load_vault_payload(uuid);
  if (!loaded && !is_secret_not_found(loaded.error())) return loaded.error();
  VaultSecretPayload payload = loaded ? std::move(loaded).value() : VaultSecretPayload{};
  if (payload.totp_secret) return payload;
  auto secret = load_totp_secret(uuid);
  if (secret) {
    payload.totp_secret = std::move(secret).value();
  } else if (!is_secret_not_found(secret.error())) {
    return secret.error();
  }
  return payload;
}

Result<std::string> export_vault(std::string_view format, const std::optional<std::string>& pin) {
  TAVRELO_TRY(vault_unlocked_guard());
  TAVRELO_TRY(require_export_pin(pin));
  TAVRELO_ASSIGN_OR_RETURN(auto entries, export_entries());
  const std::string lowered = ascii::lower(format);
  if (lowered == "csv") return vault_export_csv(entries);
  if (lowered == "json") return vault_export_json(std::move(entries), now_rfc3339());
  return Error("Unsupported export format: " + std::string(format));
}

}  // namespace tavrelo::mfa
