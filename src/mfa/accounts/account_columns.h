#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "database/connection.h"
#include "mfa/accounts/vault_account_records.h"
#include "utils/result.h"

// Typed reads of `mfa_accounts` rows: a value of another storage type fails the read with the
// database layer's text instead of being converted.
namespace tavrelo::mfa {

// The columns every vault list selects, in this order; the derived flags are left unset.
inline constexpr std::string_view kVaultAccountColumns =
    "uuid, alias, issuer, account_name, cipher_type, username, url, uri_match_type, reprompt, is_favorite, "
    "usage_count, last_used_at, created_at, deleted_at";
Result<VaultAccountSummary> read_vault_account_row(const database::Statement& row);

}  // namespace tavrelo::mfa
