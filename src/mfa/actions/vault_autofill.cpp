#include "mfa/actions/vault_autofill.h"

#include <string>

#include "database/column_reads.h"
#include "database/shared_connection.h"
#include "mfa/accounts/secret_entries.h"
#include "mfa/lock/vault_lock.h"

namespace tavrelo::mfa {

namespace {

// The connection is held for this one statement only.
Result<std::string> account_username(std::string_view uuid) {
  return database::shared_connection().with_connection(
      [&](database::Connection& connection) -> Result<std::string> {
        TAVRELO_ASSIGN_OR_RETURN(
            auto statement,
            connection.prepare(
                "SELECT COALESCE(username, '') FROM mfa_accounts WHERE uuid = ?1 AND deleted_at IS NULL"));
        TAVRELO_TRY(statement.bind_text(1, uuid));
        TAVRELO_ASSIGN_OR_RETURN(const bool found, statement.step());
        if (!found) return Error(std::string(database::kQueryReturnedNoRows));
        return database::read_text_column(statement, 0);
      });
}

Result<std::string> account_password(std::string_view uuid) {
  TAVRELO_ASSIGN_OR_RETURN(VaultSecretPayload payload, load_vault_payload(uuid));
  if (!payload.password) return Error(std::string(kNoPassword));
  return std::move(*payload.password);
}

}  // namespace

Status autofill_vault_account(std::string_view uuid, bool auto_submit, const AutofillTargets& targets) {
  TAVRELO_TRY(vault_unlocked_guard());
  record_vault_activity();
  TAVRELO_ASSIGN_OR_RETURN(const std::string username, account_username(uuid));
  TAVRELO_ASSIGN_OR_RETURN(const std::string password, account_password(uuid));
  targets.hide_vault_menu();
  targets.minimise_focused_main_window();
  if (!targets.restore_previous_foreground()) return {};
  targets.clock.sleep_for(kAutofillFocusSettle);
  if (!username.empty()) {
    targets.inject_text(username);
    targets.clock.sleep_for(kAutofillStepGap);
    targets.tap_key(AutofillKey::tab);
    targets.clock.sleep_for(kAutofillStepGap);
  }
  targets.inject_text(password);
  if (auto_submit) {
    targets.clock.sleep_for(kAutofillStepGap);
    targets.tap_key(AutofillKey::enter);
  }
  return {};
}

}  // namespace tavrelo::mfa
