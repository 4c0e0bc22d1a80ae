#pragma once

#include <optional>
#include <string_view>

#include "database/connection.h"
#include "mfa/accounts/mfa_account_summary.h"
#include "utils/result.h"

// Statements on `mfa_accounts` that run on a connection whose lock the caller already holds.
// Secret entries are never touched here.
namespace tavrelo::mfa {

// Success only when a row was deleted: "Failed to delete MFA account: " and the database's text,
// or "MFA account with uuid '<uuid>' not found".
Status delete_mfa_account_row(database::Connection& connection, std::string_view uuid);

// The first account outside the trash whose alias equals `alias` ignoring ASCII case; its derived
// flags are not computed.
Result<std::optional<MfaAccountSummary>> find_mfa_account_by_alias(database::Connection& connection,
                                                                   std::string_view alias);

// Any row, trashed ones included, with that alias ignoring ASCII case.
Result<bool> vault_alias_exists(database::Connection& connection, std::string_view alias);
// Fails with the alias-exists error when any row, trashed ones included, has that alias.
Status refuse_taken_alias(database::Connection& connection, std::string_view alias);

// One more use at `now_seconds`; an unknown uuid changes nothing.
Status bump_mfa_usage(database::Connection& connection, std::string_view uuid, std::int64_t now_seconds);

}  // namespace tavrelo::mfa
