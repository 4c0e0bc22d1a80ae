#include "mfa/accounts/account_rows.h"

#include <string>

#include "mfa/error_prefix.h"
#include "mfa/vault_error.h"

namespace tavrelo::mfa {

namespace {

constexpr std::string_view kAliasLookup =
    "SELECT uuid, alias, issuer, account_name, usage_count, last_used_at, created_at, username, url "
    "FROM mfa_accounts WHERE alias COLLATE NOCASE = ?1 AND deleted_at IS NULL";

}  // namespace

Status delete_mfa_account_row(database::Connection& connection, std::string_view uuid) {
  constexpr std::string_view kPrefix = "Failed to delete MFA account: ";
  TAVRELO_ASSIGN_OR_RETURN(
      auto statement, with_prefix(kPrefix, connection.prepare("DELETE FROM mfa_accounts WHERE uuid = ?1")));
  TAVRELO_TRY(with_prefix(kPrefix, statement.bind_text(1, uuid)));
  TAVRELO_TRY(with_prefix(kPrefix, statement.run()));
  if (connection.changes() == 0) return Error("MFA account with uuid '" + std::string(uuid) + "' not found");
  return {};
}

Result<std::optional<MfaAccountSummary>> find_mfa_account_by_alias(database::Connection& connection,
                                                                   std::string_view alias) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement,
                           with_prefix("Failed to prepare alias lookup: ", connection.prepare(kAliasLookup)));
  TAVRELO_TRY(with_prefix("Failed to query by alias: ", statement.bind_text(1, alias)));
  TAVRELO_ASSIGN_OR_RETURN(const bool found, with_prefix("Failed to query by alias: ", statement.step()));
  if (!found) return std::optional<MfaAccountSummary>{};
  MfaAccountSummary account;
  account.uuid = statement.column_text(0);
  account.alias = statement.column_text(1);
  account.issuer = statement.column_optional_text(2);
  account.account_name = statement.column_text(3);
  account.usage_count = statement.column_int64(4);
  if (!statement.column_is_null(5)) account.last_used_at = statement.column_int64(5);
  account.created_at = statement.column_int64(6);
  account.username = statement.column_optional_text(7);
  account.url = statement.column_optional_text(8);
  return std::optional<MfaAccountSummary>(std::move(account));
}

Result<bool> vault_alias_exists(database::Connection& connection, std::string_view alias) {
  constexpr std::string_view kPrefix = "Failed to check alias: ";
  TAVRELO_ASSIGN_OR_RETURN(
      auto statement,
      with_prefix(kPrefix,
                  connection.prepare("SELECT COUNT(*) FROM mfa_accounts WHERE alias COLLATE NOCASE = ?1")));
  TAVRELO_TRY(with_prefix(kPrefix, statement.bind_text(1, alias)));
  TAVRELO_ASSIGN_OR_RETURN(const bool row, with_prefix(kPrefix, statement.step()));
  return row && statement.column_int64(0) > 0;
}

Status refuse_taken_alias(database::Connection& connection, std::string_view alias) {
  TAVRELO_ASSIGN_OR_RETURN(const bool taken, vault_alias_exists(connection, alias));
  if (taken) return alias_exists(alias);
  return {};
}

Status bump_mfa_usage(database::Connection& connection, std::string_view uuid, std::int64_t now_seconds) {
  constexpr std::string_view kPrefix = "Failed to record MFA usage: ";
  TAVRELO_ASSIGN_OR_RETURN(
      auto statement,
      with_prefix(kPrefix, connection.prepare("UPDATE mfa_accounts SET usage_count = usage_count + 1, "
                                              "last_used_at = ?1 WHERE uuid = ?2")));
  TAVRELO_TRY(with_prefix(kPrefix, statement.bind_int64(1, now_seconds)));
  TAVRELO_TRY(with_prefix(kPrefix, statement.bind_text(2, uuid)));
  return with_prefix(kPrefix, statement.run());
}

}  // namespace tavrelo::mfa
