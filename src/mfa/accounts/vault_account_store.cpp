#include "mfa/accounts/vault_account_store.h"

#include <string>
#include <vector>

#include "database/shared_connection.h"
#include "mfa/accounts/account_rows.h"
#include "mfa/accounts/secret_entries.h"
#include "mfa/codes/totp.h"
#include "mfa/error_prefix.h"
#include "mfa/lock/vault_lock.h"
#include "mfa/vault_error.h"
#include "utils/random.h"

namespace tavrelo::mfa {

namespace {

constexpr std::string_view kInsertVaultAccount =
    "INSERT INTO mfa_accounts (uuid, alias, issuer, account_name, cipher_type, username, url, "
    "uri_match_type, reprompt, is_favorite, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
    "?11)";
constexpr std::string_view kUpdateVaultAccount =
    "UPDATE mfa_accounts SET alias = ?1, issuer = ?2, account_name = ?3, cipher_type = ?4, username = ?5, "
    "url = ?6, uri_match_type = ?7, reprompt = ?8, is_favorite = ?9 WHERE uuid = ?10";

using database::Connection;

Error vault_account_not_found(std::string_view uuid) {
  return Error("Vault account with uuid '" + std::string(uuid) + "' not found");
}

// Binds the nine shared columns from ?`first` on, in the order of both statements.
Status bind_account_columns(database::Statement& statement, int first, const VaultAddRequest& request) {
  TAVRELO_TRY(statement.bind_text(first, request.alias));
  TAVRELO_TRY(statement.bind_optional_text(first + 1, request.issuer));
  TAVRELO_TRY(statement.bind_text(first + 2, request.account_name));
  TAVRELO_TRY(statement.bind_int64(first + 3, request.cipher_type));
  TAVRELO_TRY(statement.bind_optional_text(first + 4, request.username));
  TAVRELO_TRY(statement.bind_optional_text(first + 5, request.url));
  TAVRELO_TRY(statement.bind_int64(first + 6, request.uri_match_type));
  TAVRELO_TRY(statement.bind_int64(first + 7, request.reprompt));
  return statement.bind_int64(first + 8, request.is_favorite ? 1 : 0);
}

Status insert_row(const std::string& uuid, const VaultAddRequest& request, std::int64_t created_at) {
  return database::shared_connection().with_connection([&](Connection& connection) -> Status {
    return with_prefix("Failed to insert Vault account: ", [&]() -> Status {
      TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kInsertVaultAccount));
      TAVRELO_TRY(statement.bind_text(1, uuid));
      TAVRELO_TRY(bind_account_columns(statement, 2, request));
      TAVRELO_TRY(statement.bind_int64(11, created_at));
      return statement.run();
    }());
  });
}

Status update_row(const VaultUpdateRequest& request) {
  return database::shared_connection().with_connection([&](Connection& connection) -> Status {
    TAVRELO_TRY(with_prefix("Failed to update Vault account: ", [&]() -> Status {
      TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kUpdateVaultAccount));
      TAVRELO_TRY(bind_account_columns(statement, 1, request));
      TAVRELO_TRY(statement.bind_text(10, request.uuid));
      return statement.run();
    }()));
    if (connection.changes() == 0) return vault_account_not_found(request.uuid);
    return {};
  });
}

// One UPDATE of `deleted_at` for one account.
Status set_deleted_at(std::string_view uuid, std::optional<std::int64_t> deleted_at,
                      std::string_view failure) {
  TAVRELO_TRY(vault_unlocked_guard());
  return database::shared_connection().with_connection([&](Connection& connection) -> Status {
    TAVRELO_TRY(with_prefix(failure, [&]() -> Status {
      TAVRELO_ASSIGN_OR_RETURN(
          auto statement,
          connection.prepare(deleted_at ? "UPDATE mfa_accounts SET deleted_at = ?1 WHERE uuid = ?2"
                                        : "UPDATE mfa_accounts SET deleted_at = NULL WHERE uuid = ?2"));
      if (deleted_at) TAVRELO_TRY(statement.bind_int64(1, *deleted_at));
      TAVRELO_TRY(statement.bind_text(2, uuid));
      return statement.run();
    }()));
    if (connection.changes() == 0) return vault_account_not_found(uuid);
    return {};
  });
}

Result<std::vector<std::string>> trashed_before(std::int64_t cutoff) {
  return database::shared_connection().with_connection(
      [&](Connection& connection) -> Result<std::vector<std::string>> {
        TAVRELO_ASSIGN_OR_RETURN(
            auto statement,
            connection.prepare(
                "SELECT uuid FROM mfa_accounts WHERE deleted_at IS NOT NULL AND deleted_at <= ?1"));
        TAVRELO_TRY(statement.bind_int64(1, cutoff));
        std::vector<std::string> uuids;
        for (;;) {
          TAVRELO_ASSIGN_OR_RETURN(const bool row, statement.step());
          if (!row) return uuids;
          uuids.push_back(statement.column_text(0));
        }
      });
}

}  // namespace

Result<VaultAccountSummary> insert_vault_account(const VaultAddRequest& request) {
  TAVRELO_TRY(vault_unlocked_guard());
  TAVRELO_TRY(database::shared_connection().with_connection(
      [&](Connection& connection) { return refuse_taken_alias(connection, request.alias); }));
  const std::string uuid = new_uuid_v4();
  const std::int64_t created_at = current_unix_seconds();
  TAVRELO_TRY(store_vault_payload(uuid, request.payload));
  if (Status inserted = insert_row(uuid, request, created_at); !inserted) {
    (void)clear_vault_payload(uuid);
    return inserted.error();
  }
  VaultAccountSummary summary;
  summary.uuid = uuid;
  summary.alias = request.alias;
  summary.issuer = request.issuer;
  summary.account_name = request.account_name;
  summary.cipher_type = request.cipher_type;
  summary.username = request.username;
  summary.url = request.url;
  summary.uri_match_type = request.uri_match_type;
  summary.has_password = request.payload.password.has_value();
  summary.has_mfa = request.payload.totp_secret.has_value();
  summary.is_favorite = request.is_favorite;
  summary.reprompt = request.reprompt;
  summary.created_at = created_at;
  summary.is_healthy = true;
  return summary;
}

Status update_vault_account(const VaultUpdateRequest& request) {
  TAVRELO_TRY(vault_unlocked_guard());
  const std::string key = vault_payload_key(request.uuid);
  // What was stored before, exactly, so that an undo also keeps a payload that cannot be read now.
  const auto previous = read_stored_entry(key);
  TAVRELO_TRY(store_vault_payload(request.uuid, request.payload));
  Status updated = update_row(request);
  if (!updated) (void)restore_stored_entry(key, previous ? *previous : std::nullopt);
  return updated;
}

Status trash_vault_account(std::string_view uuid) {
  return set_deleted_at(uuid, current_unix_seconds(), "Failed to trash Vault account: ");
}

Status restore_vault_account(std::string_view uuid) {
  return set_deleted_at(uuid, std::nullopt, "Failed to restore Vault account: ");
}

Result<std::uint64_t> purge_vault_trash() {
  TAVRELO_TRY(vault_unlocked_guard());
  TAVRELO_ASSIGN_OR_RETURN(const auto uuids, trashed_before(current_unix_seconds() - kTrashRetentionSeconds));
  for (const auto& uuid : uuids) {
    (void)clear_totp_secret(uuid);
    (void)clear_vault_payload(uuid);
  }
  TAVRELO_TRY(database::shared_connection().with_connection([&](Connection& connection) -> Status {
    for (const auto& uuid : uuids) TAVRELO_TRY(delete_mfa_account_row(connection, uuid));
    return {};
  }));
  return static_cast<std::uint64_t>(uuids.size());
}

}  // namespace tavrelo::mfa
