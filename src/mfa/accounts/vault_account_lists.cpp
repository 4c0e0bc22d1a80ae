#include "mfa/accounts/vault_account_lists.h"

#include "database/shared_connection.h"
#include "mfa/accounts/account_columns.h"
#include "mfa/accounts/secret_flags.h"
#include "mfa/error_prefix.h"
#include "mfa/lock/menu_guard.h"
#include "mfa/lock/vault_lock.h"
#include "utils/utf8.h"

namespace tavrelo::mfa {

namespace {

using database::Connection;

constexpr std::string_view kVaultSearchClause =
    " AND (alias LIKE ?1 OR account_name LIKE ?1 OR issuer LIKE ?1 OR username LIKE ?1 OR url LIKE ?1)";
constexpr std::string_view kVaultListOrder = " ORDER BY is_favorite DESC, created_at DESC";

void derive_vault_flags(VaultAccountSummary& account) {
  const SecretFlags flags = read_secret_flags(account.uuid);
  account.has_password = flags.has_password;
  account.has_mfa = flags.has_mfa;
  account.is_healthy = flags.has_payload || flags.has_mfa;
}

void derive_vault_flags(std::vector<VaultAccountSummary>& accounts) {
  for (auto& account : accounts) derive_vault_flags(account);
}

// Steps through every row; `prefix` comes before the failure of a step or of a row's reading.
Result<std::vector<VaultAccountSummary>> collect_vault_rows(database::Statement& statement,
                                                            std::string_view step_prefix,
                                                            std::string_view row_prefix) {
  std::vector<VaultAccountSummary> accounts;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const bool row, with_prefix(step_prefix, statement.step()));
    if (!row) return accounts;
    TAVRELO_ASSIGN_OR_RETURN(auto account, with_prefix(row_prefix, read_vault_account_row(statement)));
    accounts.push_back(std::move(account));
  }
}

Result<VaultAccountsPage> query_page(Connection& connection, std::int64_t limit, std::int64_t offset,
                                     const std::optional<std::string>& pattern) {
  const std::string search = pattern ? std::string(kVaultSearchClause) : std::string();
  const int limit_index = pattern ? 2 : 1;
  const std::string page_sql = "SELECT " + std::string(kVaultAccountColumns) +
                               " FROM mfa_accounts WHERE deleted_at IS NULL" + search +
                               std::string(kVaultListOrder) + " LIMIT ?" + std::to_string(limit_index) +
                               " OFFSET ?" + std::to_string(limit_index + 1);
  VaultAccountsPage page;
  page.page_offset = offset;
  {
    TAVRELO_ASSIGN_OR_RETURN(
        auto statement, with_prefix("Failed to prepare paginated query: ", connection.prepare(page_sql)));
    constexpr std::string_view kQueryFailed = "Failed to query paginated accounts: ";
    if (pattern) TAVRELO_TRY(with_prefix(kQueryFailed, statement.bind_text(1, *pattern)));
    TAVRELO_TRY(with_prefix(kQueryFailed, statement.bind_int64(limit_index, limit)));
    TAVRELO_TRY(with_prefix(kQueryFailed, statement.bind_int64(limit_index + 1, offset)));
    TAVRELO_ASSIGN_OR_RETURN(
        page.items, collect_vault_rows(statement, kQueryFailed, "Failed to collect paginated accounts: "));
  }
  TAVRELO_ASSIGN_OR_RETURN(
      auto count,
      with_prefix("Failed to prepare count query: ",
                  connection.prepare("SELECT COUNT(*) FROM mfa_accounts WHERE deleted_at IS NULL" + search)));
  constexpr std::string_view kCountFailed = "Failed to count vault accounts: ";
  if (pattern) TAVRELO_TRY(with_prefix(kCountFailed, count.bind_text(1, *pattern)));
  TAVRELO_ASSIGN_OR_RETURN(const bool counted, with_prefix(kCountFailed, count.step()));
  page.total_count = counted ? static_cast<std::uint64_t>(count.column_int64(0)) : 0;
  page.has_more = static_cast<std::uint64_t>(offset) + page.items.size() < page.total_count;
  return page;
}

}  // namespace

Result<VaultAccountsPage> vault_accounts_page(const VaultPageRequest& request) {
  const std::int64_t limit = request.limit.value_or(kDefaultVaultPageSize);
  const std::int64_t offset = request.offset.value_or(0);
  std::optional<std::string> pattern;
  if (request.search) {
    const std::string_view trimmed = utf8::trim_white_space(*request.search);
    if (!trimmed.empty()) pattern = "%" + std::string(trimmed) + "%";
  }
  TAVRELO_TRY(vault_unlocked_guard());
  if (limit < 1 || limit > 100 || offset < 0) return Error("Invalid Vault pagination request");
  TAVRELO_ASSIGN_OR_RETURN(VaultAccountsPage page,
                           database::shared_connection().with_connection([&](Connection& connection) {
                             return query_page(connection, limit, offset, pattern);
                           }));
  derive_vault_flags(page.items);
  return page;
}

Result<std::vector<VaultAccountSummary>> list_vault_accounts() {
  TAVRELO_TRY(vault_menu_pin_required());
  TAVRELO_ASSIGN_OR_RETURN(auto accounts,
                           database::shared_connection().with_connection(
                               [](Connection& connection) -> Result<std::vector<VaultAccountSummary>> {
                                 TAVRELO_ASSIGN_OR_RETURN(
                                     auto statement,
                                     connection.prepare("SELECT " + std::string(kVaultAccountColumns) +
                                                        " FROM mfa_accounts" + std::string(kVaultListOrder)));
                                 return collect_vault_rows(statement, "", "");
                               }));
  derive_vault_flags(accounts);
  return accounts;
}

}  // namespace tavrelo::mfa
