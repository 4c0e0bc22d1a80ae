#include "commands/vault/mfa_commands.h"

#include <string>

#include "commands/vault/vault_command_support.h"
#include "mfa/accounts/mfa_account_store.h"
#include "mfa/codes/code_use.h"
#include "mfa/codes/totp.h"
#include "mfa/lock/vault_lock.h"
#include "mfa/mfa_statistics.h"
#include "platform/clipboard_access.h"
#include "services/magic_menu/window_services.h"
#include "services/statistics/stats_range.h"
#include "utils/clock.h"

namespace tavrelo::commands {

namespace {

Result<Json> mfa_add_account(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(mfa::MfaAddRequest request, call.args.required<mfa::MfaAddRequest>("request"));
  return announced_on_success(on_vault_worker([request = std::move(request)]() -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(const auto added, mfa::add_mfa_account(request));
    return json::write_value(added);
  }));
}

Result<Json> mfa_get_accounts(const CommandCall&) {
  return on_vault_worker([]() -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(const mfa::MfaAccountList accounts, mfa::load_mfa_account_summaries());
    return json::write_value(*accounts);
  });
}

Result<Json> mfa_update_alias(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string uuid, call.args.required<std::string>("uuid"));
  TAVRELO_ASSIGN_OR_RETURN(const std::string new_alias, call.args.required<std::string>("newAlias"));
  return announced_on_success(
      on_vault_worker([uuid, new_alias] { return null_on_success(mfa::update_mfa_alias(uuid, new_alias)); }));
}

Result<Json> mfa_delete_account(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string uuid, call.args.required<std::string>("uuid"));
  return announced_on_success(
      on_vault_worker([uuid] { return null_on_success(mfa::delete_mfa_account(uuid)); }));
}

Result<Json> mfa_generate_code(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string uuid, call.args.required<std::string>("uuid"));
  return on_vault_worker([uuid]() -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(std::string code, mfa::generate_mfa_code_for_uuid(uuid));
    return Json(std::move(code));
  });
}

// The code goes onto the clipboard through the program; the use is counted only once it is there.
Result<Json> mfa_copy_code(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string uuid, call.args.required<std::string>("uuid"));
  TAVRELO_ASSIGN_OR_RETURN(auto services, magic_menu::installed_window_services());
  return on_vault_worker([uuid, services]() -> Result<Json> {
    TAVRELO_TRY(mfa::deliver_mfa_code_for_uuid(uuid, [&](const std::string& code) -> Status {
      if (Status written = platform::write_clipboard_text(services->desktop.clipboard(), code); !written)
        return Error("Failed to set text to clipboard: " + written.error_text());
      return {};
    }));
    return Json(nullptr);
  });
}

Result<Json> mfa_get_remaining_seconds(const CommandCall&) {
  return Json(mfa::totp_remaining_seconds(mfa::current_unix_seconds()));
}

// Codes always use the local clock; no time source is consulted.
Result<Json> mfa_sync_time(const CommandCall&) {
  return Json(0);
}

Result<Json> mfa_get_statistics(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const auto range, call.args.required<statistics::StatsRange>("range"));
  TAVRELO_TRY(mfa::vault_unlocked_guard());
  return on_vault_worker([range]() -> Result<Json> {
    const auto since = statistics::stats_range_start_text(range, process_clock().now());
    TAVRELO_ASSIGN_OR_RETURN(const auto computed, mfa::compute_mfa_statistics(since));
    return json::write_value(computed);
  });
}

}  // namespace

void register_mfa_commands(CommandRegistry& registry) {
  registry.add("mfa_add_account", mfa_add_account);
  registry.add("mfa_get_accounts", mfa_get_accounts);
  registry.add("mfa_update_alias", mfa_update_alias);
  registry.add("mfa_delete_account", mfa_delete_account);
  registry.add("mfa_generate_code", mfa_generate_code);
  registry.add("mfa_copy_code", mfa_copy_code);
  registry.add("mfa_get_remaining_seconds", mfa_get_remaining_seconds);
  registry.add("mfa_sync_time", mfa_sync_time);
  registry.add("mfa_get_statistics", mfa_get_statistics);
}

}  // namespace tavrelo::commands
