#include "mfa/accounts/mfa_account_store.h"

#include "database/column_reads.h"
#include "database/shared_connection.h"
#include "mfa/accounts/account_columns.h"
#include "mfa/accounts/account_rows.h"
#include "mfa/accounts/accounts_cache.h"
#include "mfa/accounts/secret_entries.h"
#include "mfa/accounts/secret_flags.h"
#include "mfa/codes/totp.h"
#include "mfa/error_prefix.h"
#include "mfa/lock/menu_guard.h"
#include "mfa/lock/vault_lock.h"
#include "mfa/vault_error.h"
#include "utils/log.h"
#include "utils/random.h"

namespace tavrelo::mfa {

namespace {

using database::Connection;

constexpr std::string_view kMfaLogTarget = "tavrelo_lib::commands::mfa_cmds";
constexpr std::string_view kMfaListQuery =
    "SELECT uuid, alias, issuer, account_name, usage_count, last_used_at, created_at, username, url "
    "FROM mfa_accounts WHERE deleted_at IS NULL ORDER BY created_at DESC";

Result<MfaAccountSummary> read_mfa_row(const database::Statement& row) {
  MfaAccountSummary account;
  TAVRELO_ASSIGN_OR_RETURN(account.uuid, database::read_text_column(row, 0));
  TAVRELO_ASSIGN_OR_RETURN(account.alias, database::read_text_column(row, 1));
  TAVRELO_ASSIGN_OR_RETURN(account.issuer, database::read_optional_text_column(row, 2));
  TAVRELO_ASSIGN_OR_RETURN(account.account_name, database::read_text_column(row, 3));
  TAVRELO_ASSIGN_OR_RETURN(account.usage_count, database::read_int64_column(row, 4));
  TAVRELO_ASSIGN_OR_RETURN(account.last_used_at, database::read_optional_int64_column(row, 5));
  TAVRELO_ASSIGN_OR_RETURN(account.created_at, database::read_int64_column(row, 6));
  TAVRELO_ASSIGN_OR_RETURN(account.username, database::read_optional_text_column(row, 7));
  TAVRELO_ASSIGN_OR_RETURN(account.url, database::read_optional_text_column(row, 8));
  return account;
}

Result<std::vector<MfaAccountSummary>> query_mfa_rows(Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement,
                           with_prefix("Failed to prepare MFA query: ", connection.prepare(kMfaListQuery)));
  std::vector<MfaAccountSummary> accounts;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const bool row, with_prefix("Failed to query MFA accounts: ", statement.step()));
    if (!row) return accounts;
    TAVRELO_ASSIGN_OR_RETURN(auto account,
                             with_prefix("Failed to collect MFA rows: ", read_mfa_row(statement)));
    accounts.push_back(std::move(account));
  }
}

Result<std::vector<MfaAccountSummary>> read_mfa_accounts() {
  TAVRELO_TRY(vault_menu_pin_required());
  TAVRELO_ASSIGN_OR_RETURN(auto accounts, database::shared_connection().with_connection(query_mfa_rows));
  for (auto& account : accounts) {
    const SecretFlags flags = read_secret_flags(account.uuid);
    account.has_password = flags.has_password;
    account.has_mfa = flags.has_mfa;
    account.is_healthy = flags.has_password || flags.has_mfa;
  }
  return accounts;
}

Status insert_mfa_row(const std::string& uuid, const MfaAddRequest& request, std::int64_t created_at) {
  return database::shared_connection().with_connection([&](Connection& connection) -> Status {
    return with_prefix("Failed to insert MFA account: ", [&]() -> Status {
      TAVRELO_ASSIGN_OR_RETURN(
          auto statement, connection.prepare("INSERT INTO mfa_accounts (uuid, alias, issuer, account_name, "
                                             "created_at) VALUES (?1, ?2, ?3, ?4, ?5)"));
      TAVRELO_TRY(statement.bind_text(1, uuid));
      TAVRELO_TRY(statement.bind_text(2, request.alias));
      TAVRELO_TRY(statement.bind_optional_text(3, request.issuer));
      TAVRELO_TRY(statement.bind_text(4, request.account_name));
      TAVRELO_TRY(statement.bind_int64(5, created_at));
      return statement.run();
    }());
  });
}

Status rename_row(Connection& connection, std::string_view uuid, std::string_view new_alias) {
  TAVRELO_ASSIGN_OR_RETURN(const auto holder, find_mfa_account_by_alias(connection, new_alias));
  if (holder && holder->uuid != uuid) return alias_exists(new_alias);
  if (holder && holder->alias == new_alias) return {};
  return with_prefix("Failed to update MFA alias: ", [&]() -> Status {
    TAVRELO_ASSIGN_OR_RETURN(auto statement,
                             connection.prepare("UPDATE mfa_accounts SET alias = ?1 WHERE uuid = ?2"));
    TAVRELO_TRY(statement.bind_text(1, new_alias));
    TAVRELO_TRY(statement.bind_text(2, uuid));
    return statement.run();
  }());
}

}  // namespace

Result<MfaAccountList> load_mfa_account_summaries() {
  TAVRELO_TRY(vault_unlocked_guard());
  if (MfaAccountList cached = cached_mfa_accounts(kAllAccountsCacheKey)) return cached;
  const std::uint64_t generation = mfa_accounts_cache_generation();
  auto accounts = read_mfa_accounts();
  if (!accounts) {
    log::warn(kMfaLogTarget, "Cache read/write error, fallback to DB: " + accounts.error_text());
    return accounts.error();
  }
  auto loaded = std::make_shared<const std::vector<MfaAccountSummary>>(std::move(accounts).value());
  cache_mfa_accounts(kAllAccountsCacheKey, loaded, generation);
  return loaded;
}

Result<MfaAccountSummary> add_mfa_account(const MfaAddRequest& request) {
  TAVRELO_TRY(vault_unlocked_guard());
  if (auto code = generate_totp_code(request.secret_key); !code)
    return Error("Invalid TOTP secret: " + code.error_text());
  TAVRELO_TRY(database::shared_connection().with_connection(
      [&](Connection& connection) { return refuse_taken_alias(connection, request.alias); }));
  const std::string uuid = new_uuid_v4();
  const std::int64_t created_at = current_unix_seconds();
  TAVRELO_TRY(store_totp_secret(uuid, request.secret_key));
  if (Status inserted = insert_mfa_row(uuid, request, created_at); !inserted) {
    (void)clear_totp_secret(uuid);
    return inserted.error();
  }
  MfaAccountSummary summary;
  summary.uuid = uuid;
  summary.alias = request.alias;
  summary.issuer = request.issuer;
  summary.account_name = request.account_name;
  summary.created_at = created_at;
  summary.is_healthy = true;
  summary.has_mfa = true;
  return summary;
}

Status update_mfa_alias(std::string_view uuid, std::string_view new_alias) {
  TAVRELO_TRY(vault_unlocked_guard());
  return database::shared_connection().with_connection(
      [&](Connection& connection) { return rename_row(connection, uuid, new_alias); });
}

Status delete_mfa_account(std::string_view uuid) {
  TAVRELO_TRY(vault_unlocked_guard());
  TAVRELO_TRY(database::shared_connection().with_connection(
      [&](Connection& connection) { return delete_mfa_account_row(connection, uuid); }));
  (void)clear_totp_secret(uuid);
  (void)clear_vault_payload(uuid);
  return {};
}

}  // namespace tavrelo::mfa
