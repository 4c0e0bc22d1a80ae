#include "mfa/codes/code_use.h"

#include <optional>

#include "database/analytics/analytics_recorder.h"
#include "database/shared_connection.h"
#include "mfa/accounts/account_rows.h"
#include "mfa/accounts/secret_entries.h"
#include "mfa/codes/code_rate_limit.h"
#include "mfa/codes/totp.h"
#include "mfa/lock/menu_guard.h"
#include "mfa/lock/vault_lock.h"
#include "mfa/vault_error.h"
#include "mfa/vault_events.h"
#include "utils/rfc3339.h"

namespace tavrelo::mfa {

namespace {

Result<std::string> current_code(std::string_view uuid) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string secret, resolve_totp_secret(uuid));
  return generate_totp_code(secret);
}

// Failures of the usage count and the analytics row never fail a code use.
void record_code_use(const std::string& uuid, database::AnalyticsSurface surface) {
  const auto now = process_clock().now();
  (void)database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    (void)bump_mfa_usage(connection, uuid, current_unix_seconds());
    database::AnalyticsMetrics metrics;
    metrics.quantity = 1;
    (void)database::track_analytics_event(
        connection, format_rfc3339(now, SecondFraction::Nanos, UtcOffset::Zulu),
        database::AnalyticsFeature::Mfa, database::AnalyticsAction::MfaTriggered,
        database::AnalyticsOutcome::Success, "mfa:" + uuid, surface, metrics);
    return {};
  });
  announce_code_use();
}

Result<std::string> account_uuid_for_alias(std::string_view alias) {
  return database::shared_connection().with_connection(
      [&](database::Connection& connection) -> Result<std::string> {
        TAVRELO_ASSIGN_OR_RETURN(auto account, find_mfa_account_by_alias(connection, alias));
        if (!account) return Error("No MFA account with alias '" + std::string(alias) + "'");
        return std::move(account->uuid);
      });
}

}  // namespace

Result<std::string> generate_mfa_code_for_alias(std::string_view alias) {
  const std::string aliases[] = {std::string(alias)};
  TAVRELO_ASSIGN_OR_RETURN(AliasCode found, generate_mfa_code_for_first_alias(aliases));
  return std::move(found.code);
}

Result<AliasCode> generate_mfa_code_for_first_alias(std::span<const std::string> aliases) {
  if (aliases.empty()) return Error("No MFA account alias given");
  // Unlocking needs a PIN, so a locked vault is known without reading the PIN rows: typing in a
  // locked session never reaches the database.
  if (!is_vault_unlocked()) return vault_error(kVaultLocked);
  TAVRELO_TRY(vault_unlocked_guard());
  // Admission is asked only once an alias names an account: the scans of a partly typed alias
  // must not spend the second that the complete one needs.
  bool admitted = false;
  Error last;
  for (std::size_t index = 0; index < aliases.size(); ++index) {
    Result<std::string> uuid = account_uuid_for_alias(aliases[index]);
    if (!uuid) {
      last = uuid.error();
      continue;
    }
    if (!admitted) {
      TAVRELO_TRY(check_mfa_rate_limit());
      admitted = true;
    }
    Result<std::string> code = current_code(*uuid);
    if (!code) {
      last = code.error();
      continue;
    }
    record_code_use(*uuid, database::AnalyticsSurface::MainWindow);
    return AliasCode{index, std::move(code).value()};
  }
  return last;
}

Result<std::string> generate_mfa_code_for_uuid(std::string_view uuid) {
  return deliver_mfa_code_for_uuid(uuid, [](const std::string&) -> Status { return {}; });
}

Result<std::string> deliver_mfa_code_for_uuid(std::string_view uuid,
                                              const std::function<Status(const std::string& code)>& deliver) {
  TAVRELO_TRY(vault_menu_pin_required());
  TAVRELO_TRY(check_mfa_rate_limit());
  TAVRELO_ASSIGN_OR_RETURN(std::string code, current_code(uuid));
  TAVRELO_TRY(deliver(code));
  record_code_use(std::string(uuid), database::AnalyticsSurface::MfaMenu);
  return code;
}

}  // namespace tavrelo::mfa
