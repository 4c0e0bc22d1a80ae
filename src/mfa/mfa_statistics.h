#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "utils/json_record.h"
#include "utils/result.h"

// The statistics page's vault panel: how the accounts are protected, and how often each account
// with a one-time-password secret produced a code in the period.
namespace tavrelo::mfa {

struct MfaAccountRanking {
  std::string uuid;
  std::string alias;
  std::string account_name;
  std::optional<std::string> issuer;
  std::int64_t trigger_count = 0;
};

struct MfaStatistics {
  std::uint64_t total_accounts = 0;
  std::uint64_t password_accounts = 0;
  std::uint64_t mfa_accounts = 0;
  std::uint64_t password_only_accounts = 0;
  std::uint64_t mfa_only_accounts = 0;
  std::uint64_t password_and_mfa_accounts = 0;
  std::uint64_t unprotected_accounts = 0;
  std::uint64_t favorite_accounts = 0;
  std::uint64_t trashed_accounts = 0;
  std::uint64_t notes_accounts = 0;
  std::uint64_t custom_field_accounts = 0;
  std::uint64_t password_history_accounts = 0;
  std::int64_t total_mfa_triggers = 0;
  std::uint64_t total_enabled_accounts = 0;
  std::vector<MfaAccountRanking> account_trigger_ranking;
  std::map<std::string, std::uint64_t> provider_breakdown;
  std::map<std::string, std::uint64_t> method_counts;
};

// Code uses counted from `since` (RFC 3339 UTC text, compared as text with the stored times), or
// all of them. The caller has passed the vault's guard; this runs the statements, then opens each
// account's secrets without the connection's lock.
Result<MfaStatistics> compute_mfa_statistics(const std::optional<std::string>& since);

}  // namespace tavrelo::mfa

namespace tavrelo::json {

template <>
struct RecordTraits<mfa::MfaAccountRanking> {
  using R = mfa::MfaAccountRanking;
  static constexpr std::string_view name = "MfaAccountRanking";
  static auto fields() {
    return std::make_tuple(field("uuid", &R::uuid), field("alias", &R::alias),
                           field("accountName", &R::account_name), field("issuer", &R::issuer),
                           field("triggerCount", &R::trigger_count));
  }
};

template <>
struct RecordTraits<mfa::MfaStatistics> {
  using R = mfa::MfaStatistics;
  static constexpr std::string_view name = "MfaStatistics";
  static auto fields() {
    return std::make_tuple(
        field("totalAccounts", &R::total_accounts), field("passwordAccounts", &R::password_accounts),
        field("mfaAccounts", &R::mfa_accounts), field("passwordOnlyAccounts", &R::password_only_accounts),
        field("mfaOnlyAccounts", &R::mfa_only_accounts),
        field("passwordAndMfaAccounts", &R::password_and_mfa_accounts),
        field("unprotectedAccounts", &R::unprotected_accounts),
        field("favoriteAccounts", &R::favorite_accounts), field("trashedAccounts", &R::trashed_accounts),
        field("notesAccounts", &R::notes_accounts), field("customFieldAccounts", &R::custom_field_accounts),
        field("passwordHistoryAccounts", &R::password_history_accounts),
        field("totalMfaTriggers", &R::total_mfa_triggers),
        field("totalEnabledAccounts", &R::total_enabled_accounts),
        field("accountTriggerRanking", &R::account_trigger_ranking),
        field("providerBreakdown", &R::provider_breakdown), field("methodCounts", &R::method_counts));
  }
};

}  // namespace tavrelo::json
