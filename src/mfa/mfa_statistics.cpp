#include "mfa/mfa_statistics.h"

#include <unordered_set>

#include "database/column_reads.h"
#include "database/shared_connection.h"
#include "mfa/accounts/account_columns.h"
#include "mfa/accounts/secret_entries.h"
#include "mfa/vault_error.h"

namespace tavrelo::mfa {

namespace {

using database::Connection;

constexpr std::string_view kStatisticsAccounts = "SELECT uuid, is_favorite, deleted_at FROM mfa_accounts";
constexpr std::string_view kRankingHead =
    "SELECT a.uuid, a.alias, a.account_name, a.issuer, COUNT(e.event_id) as trigger_count "
    "FROM mfa_accounts a "
    "LEFT JOIN analytics_events e ON ('mfa:' || a.uuid) = e.source_id AND e.action = 'mfa_triggered'";
constexpr std::string_view kRankingSince = " AND e.occurred_at >= ?1";
constexpr std::string_view kRankingTail = " GROUP BY a.uuid ORDER BY trigger_count DESC";

struct StatisticsAccountRow {
  std::string uuid;
  bool is_favorite = false;
  bool is_trashed = false;
};

// Every row of `statement`, read in full before anything else runs; the first failure ends it.
template <typename Row, typename Read>
Result<std::vector<Row>> read_all_rows(database::Statement& statement, Read read) {
  std::vector<Row> rows;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const bool more, statement.step());
    if (!more) return rows;
    TAVRELO_ASSIGN_OR_RETURN(Row row, read(statement));
    rows.push_back(std::move(row));
  }
}

Result<StatisticsAccountRow> read_statistics_account(const database::Statement& row) {
  StatisticsAccountRow account;
  TAVRELO_ASSIGN_OR_RETURN(account.uuid, database::read_text_column(row, 0));
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t favorite, database::read_int64_column(row, 1));
  account.is_favorite = favorite != 0;
  TAVRELO_ASSIGN_OR_RETURN(const auto deleted_at, database::read_optional_int64_column(row, 2));
  account.is_trashed = deleted_at.has_value();
  return account;
}

Result<MfaAccountRanking> read_ranking_row(const database::Statement& row) {
  MfaAccountRanking ranking;
  TAVRELO_ASSIGN_OR_RETURN(ranking.uuid, database::read_text_column(row, 0));
  TAVRELO_ASSIGN_OR_RETURN(ranking.alias, database::read_text_column(row, 1));
  TAVRELO_ASSIGN_OR_RETURN(ranking.account_name, database::read_text_column(row, 2));
  TAVRELO_ASSIGN_OR_RETURN(ranking.issuer, database::read_optional_text_column(row, 3));
  TAVRELO_ASSIGN_OR_RETURN(ranking.trigger_count, database::read_int64_column(row, 4));
  return ranking;
}

struct StatisticsRows {
  std::vector<StatisticsAccountRow> accounts;
  std::vector<MfaAccountRanking> ranking;
};

Result<StatisticsRows> read_statistics_rows(Connection& connection, const std::optional<std::string>& since) {
  StatisticsRows rows;
  {
    TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kStatisticsAccounts));
    TAVRELO_ASSIGN_OR_RETURN(rows.accounts,
                             read_all_rows<StatisticsAccountRow>(statement, read_statistics_account));
  }
  const std::string sql = std::string(kRankingHead) + (since ? std::string(kRankingSince) : std::string()) +
                          std::string(kRankingTail);
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(sql));
  if (since) TAVRELO_TRY(statement.bind_text(1, *since));
  TAVRELO_ASSIGN_OR_RETURN(rows.ranking, read_all_rows<MfaAccountRanking>(statement, read_ranking_row));
  return rows;
}

struct AccountSecrets {
  bool has_password = false;
  bool has_notes = false;
  bool has_custom = false;
  bool has_history = false;
  bool has_mfa = false;
};

// An account without any payload entry counts as a one-time-password account, as every account
// the one-time-password commands add; any other unreadable payload counts as empty.
AccountSecrets read_account_secrets(const std::string& uuid) {
  AccountSecrets secrets;
  const auto payload = load_vault_payload(uuid);
  secrets.has_mfa = has_totp_secret(uuid);
  if (payload) {
    secrets.has_password = payload->password.has_value();
    secrets.has_notes = payload->notes.has_value();
    secrets.has_custom = !payload->custom_fields.empty();
    secrets.has_history = !payload->password_history.empty();
    secrets.has_mfa = secrets.has_mfa || payload->totp_secret.has_value();
  } else if (is_secret_not_found(payload.error())) {
    secrets.has_mfa = true;
  }
  return secrets;
}

void count_account(MfaStatistics& statistics, const StatisticsAccountRow& account,
                   const AccountSecrets& secrets) {
  statistics.total_accounts += 1;
  statistics.favorite_accounts += account.is_favorite ? 1 : 0;
  statistics.password_accounts += secrets.has_password ? 1 : 0;
  statistics.notes_accounts += secrets.has_notes ? 1 : 0;
  statistics.custom_field_accounts += secrets.has_custom ? 1 : 0;
  statistics.password_history_accounts += secrets.has_history ? 1 : 0;
  if (secrets.has_password && secrets.has_mfa)
    statistics.password_and_mfa_accounts += 1;
  else if (secrets.has_mfa)
    statistics.mfa_only_accounts += 1;
  else if (secrets.has_password)
    statistics.password_only_accounts += 1;
  else
    statistics.unprotected_accounts += 1;
}

}  // namespace

Result<MfaStatistics> compute_mfa_statistics(const std::optional<std::string>& since) {
  TAVRELO_ASSIGN_OR_RETURN(StatisticsRows rows,
                           database::shared_connection().with_connection([&](Connection& connection) {
                             return read_statistics_rows(connection, since);
                           }));
  MfaStatistics statistics;
  std::unordered_set<std::string> ranked;
  for (const auto& account : rows.accounts) {
    if (account.is_trashed) {
      statistics.trashed_accounts += 1;
      continue;
    }
    const AccountSecrets secrets = read_account_secrets(account.uuid);
    count_account(statistics, account, secrets);
    if (secrets.has_mfa) ranked.insert(account.uuid);
  }
  statistics.mfa_accounts = ranked.size();
  statistics.total_enabled_accounts = ranked.size();
  for (auto& row : rows.ranking) {
    if (!ranked.contains(row.uuid)) continue;
    statistics.provider_breakdown[row.issuer.value_or("Other")] += 1;
    statistics.method_counts["TOTP"] += 1;
    statistics.total_mfa_triggers += row.trigger_count;
    statistics.account_trigger_ranking.push_back(std::move(row));
  }
  return statistics;
}

}  // namespace tavrelo::mfa
