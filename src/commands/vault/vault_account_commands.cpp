#include "commands/vault/vault_account_commands.h"

#include <optional>
#include <string>

#include "commands/vault/vault_command_support.h"
#include "mfa/accounts/vault_account_lists.h"
#include "mfa/accounts/vault_account_store.h"
#include "mfa/lock/menu_guard.h"

namespace tavrelo::commands {

namespace {

Result<Json> vault_add_account(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(mfa::VaultAddRequest request, call.args.required<mfa::VaultAddRequest>("request"));
  return announced_on_success(on_vault_worker([request = std::move(request)]() -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(const auto summary, mfa::insert_vault_account(request));
    return json::write_value(summary);
  }));
}

Result<Json> vault_update_account(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(mfa::VaultUpdateRequest request,
                           call.args.required<mfa::VaultUpdateRequest>("request"));
  return announced_on_success(on_vault_worker(
      [request = std::move(request)] { return null_on_success(mfa::update_vault_account(request)); }));
}

Result<Json> vault_trash_account(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string uuid, call.args.required<std::string>("uuid"));
  return announced_on_success(
      on_vault_worker([uuid] { return null_on_success(mfa::trash_vault_account(uuid)); }));
}

Result<Json> vault_restore_account(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string uuid, call.args.required<std::string>("uuid"));
  return announced_on_success(
      on_vault_worker([uuid] { return null_on_success(mfa::restore_vault_account(uuid)); }));
}

Result<Json> vault_purge_trash(const CommandCall&) {
  return on_vault_worker([]() -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(const std::uint64_t purged, mfa::purge_vault_trash());
    return Json(purged);
  });
}

Result<Json> vault_get_accounts(const CommandCall&) {
  return on_vault_worker([]() -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(const auto accounts, mfa::list_vault_accounts());
    return json::write_value(accounts);
  });
}

Result<Json> vault_get_accounts_paginated(const CommandCall& call) {
  mfa::VaultPageRequest request;
  TAVRELO_ASSIGN_OR_RETURN(request.limit, call.args.optional<std::int64_t>("limit"));
  TAVRELO_ASSIGN_OR_RETURN(request.offset, call.args.optional<std::int64_t>("offset"));
  TAVRELO_ASSIGN_OR_RETURN(request.search, call.args.optional<std::string>("search"));
  return on_vault_worker([request = std::move(request)]() -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(const auto page, mfa::vault_accounts_page(request));
    return json::write_value(page);
  });
}

Result<Json> vault_magic_menu_get_state(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const auto state, mfa::vault_magic_menu_state());
  return json::write_value(state);
}

}  // namespace

void register_vault_account_commands(CommandRegistry& registry) {
  registry.add("vault_add_account", vault_add_account);
  registry.add("vault_update_account", vault_update_account);
  registry.add("vault_trash_account", vault_trash_account);
  registry.add("vault_restore_account", vault_restore_account);
  registry.add("vault_purge_trash", vault_purge_trash);
  registry.add("vault_get_accounts", vault_get_accounts);
  registry.add("vault_get_accounts_paginated", vault_get_accounts_paginated);
  registry.add("vault_magic_menu_get_state", vault_magic_menu_get_state);
}

}  // namespace tavrelo::commands
