#include "commands/vault/vault_action_commands.h"

#include <string>

#include "commands/vault/vault_command_support.h"
#include "mfa/actions/password_copy.h"
#include "services/magic_menu/vault_autofill_targets.h"
#include "utils/clock.h"

namespace tavrelo::commands {

namespace {

Result<Json> vault_autofill(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string uuid, call.args.required<std::string>("uuid"));
  TAVRELO_ASSIGN_OR_RETURN(const bool auto_submit, call.args.required<bool>("autoSubmit"));
  TAVRELO_ASSIGN_OR_RETURN(auto services, magic_menu::installed_window_services());
  return null_on_success(mfa::autofill_vault_account(
      uuid, auto_submit, magic_menu::vault_autofill_targets(*services, process_clock())));
}

Result<Json> vault_copy_password(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string uuid, call.args.required<std::string>("uuid"));
  return null_on_success(mfa::copy_account_password(uuid));
}

// A password from the generator: kept out of the clipboard history and cleared again, as a stored
// one.
Result<Json> vault_copy_generated_password(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string password, call.args.required<std::string>("password"));
  return null_on_success(mfa::copy_vault_password(password));
}

}  // namespace

void register_vault_action_commands(CommandRegistry& registry) {
  registry.add("vault_autofill", vault_autofill);
  registry.add("vault_copy_password", vault_copy_password);
  registry.add("vault_copy_generated_password", vault_copy_generated_password);
}

}  // namespace tavrelo::commands
