#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "mfa/accounts/vault_account_records.h"
#include "utils/json_record.h"
#include "utils/result.h"

// The whole vault, secrets included, as a CSV document in the browsers' password layout or as a
// JSON document: a plain export the user asks for with the Master PIN.
namespace tavrelo::mfa {

inline constexpr std::string_view kVaultCsvHeader = "name,url,username,password,note,totp\r\n";

struct VaultExportEntry {
  std::string uuid;
  std::string alias;
  std::string name;      // the issuer when present (even empty), else the alias
  std::string username;  // the user name when present (even empty), else the account name
  std::optional<std::string> password;
  std::optional<std::string> url;
  std::optional<std::string> notes;
  std::optional<std::string> totp_secret;
  std::int32_t cipher_type = 1;
  bool is_favorite = false;
  std::int64_t created_at = 0;
};

struct VaultExportDocument {
  std::string version = "1.0";
  std::string exported_at;
  std::uint64_t total_items = 0;
  std::vector<VaultExportEntry> items;
};

VaultExportEntry vault_export_entry(const VaultAccountSummary& account, const VaultSecretPayload& payload);

std::string vault_export_csv(const std::vector<VaultExportEntry>& entries);
// Indented by two spaces, one key per line.
std::string vault_export_json(std::vector<VaultExportEntry> entries, std::string exported_at);

// What an account exports: its payload, an empty one when it has none, with the one-time-password
// entry's secret when the payload holds none. Other failures of reading end the export.
Result<VaultSecretPayload> exported_payload(std::string_view uuid);

// Needs the unlocked vault and the right PIN (checked through the unlock limiter, as typed);
// `format` is "csv" or "json" in any letter case.
Result<std::string> export_vault(std::string_view format, const std::optional<std::string>& pin);

}  // namespace tavrelo::mfa

namespace tavrelo::json {

template <>
struct RecordTraits<mfa::VaultExportEntry> {
  using R = mfa::VaultExportEntry;
  static constexpr std::string_view name = "VaultExportEntry";
  static auto fields() {
    return std::make_tuple(field("uuid", &R::uuid), field("alias", &R::alias), field("name", &R::name),
                           field("username", &R::username), field("password", &R::password),
                           field("url", &R::url), field("notes", &R::notes),
                           field("totp_secret", &R::totp_secret), field("cipher_type", &R::cipher_type),
                           field("is_favorite", &R::is_favorite), field("created_at", &R::created_at));
  }
};

template <>
struct RecordTraits<mfa::VaultExportDocument> {
  using R = mfa::VaultExportDocument;
  static constexpr std::string_view name = "VaultExportDocument";
  static auto fields() {
    return std::make_tuple(field("version", &R::version), field("exported_at", &R::exported_at),
                           field("total_items", &R::total_items), field("items", &R::items));
  }
};

}  // namespace tavrelo::json
