#include "mfa/accounts/account_columns.h"

#include "database/column_reads.h"

namespace tavrelo::mfa {

Result<VaultAccountSummary> read_vault_account_row(const database::Statement& row) {
  VaultAccountSummary account;
  TAVRELO_ASSIGN_OR_RETURN(account.uuid, database::read_text_column(row, 0));
  TAVRELO_ASSIGN_OR_RETURN(account.alias, database::read_text_column(row, 1));
  TAVRELO_ASSIGN_OR_RETURN(account.issuer, database::read_optional_text_column(row, 2));
  TAVRELO_ASSIGN_OR_RETURN(account.account_name, database::read_text_column(row, 3));
  TAVRELO_ASSIGN_OR_RETURN(account.cipher_type, database::read_int32_column(row, 4));
  TAVRELO_ASSIGN_OR_RETURN(account.username, database::read_optional_text_column(row, 5));
  TAVRELO_ASSIGN_OR_RETURN(account.url, database::read_optional_text_column(row, 6));
  TAVRELO_ASSIGN_OR_RETURN(account.uri_match_type, database::read_int32_column(row, 7));
  TAVRELO_ASSIGN_OR_RETURN(account.reprompt, database::read_int32_column(row, 8));
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t favorite, database::read_int64_column(row, 9));
  account.is_favorite = favorite != 0;
  TAVRELO_ASSIGN_OR_RETURN(account.usage_count, database::read_int32_column(row, 10));
  TAVRELO_ASSIGN_OR_RETURN(account.last_used_at, database::read_optional_int64_column(row, 11));
  TAVRELO_ASSIGN_OR_RETURN(account.created_at, database::read_int64_column(row, 12));
  TAVRELO_ASSIGN_OR_RETURN(const auto deleted_at, database::read_optional_int64_column(row, 13));
  account.is_trashed = deleted_at.has_value();
  return account;
}

}  // namespace tavrelo::mfa
