#include "commands/vault/vault_lock_commands.h"

#include <optional>
#include <string>

#include "commands/vault/vault_command_support.h"
#include "mfa/lock/pin_actions.h"
#include "mfa/lock/pin_store.h"
#include "mfa/lock/vault_lock.h"
#include "mfa/lock/windows_hello.h"

namespace tavrelo::commands {

namespace {

Result<Json> vault_set_pin(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string pin, call.args.required<std::string>("pin"));
  TAVRELO_ASSIGN_OR_RETURN(const auto current_pin, call.args.optional<std::string>("currentPin"));
  return null_on_success(mfa::set_vault_pin(pin, current_pin));
}

Result<Json> vault_unlock(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string pin, call.args.required<std::string>("pin"));
  TAVRELO_ASSIGN_OR_RETURN(const bool unlocked, mfa::unlock_vault(pin));
  return Json(unlocked);
}

Result<Json> vault_lock(const CommandCall&) {
  mfa::lock_vault();
  return Json(nullptr);
}

Result<Json> vault_is_unlocked(const CommandCall&) {
  return Json(mfa::is_vault_unlocked());
}

Result<Json> vault_has_pin(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const bool configured, mfa::is_vault_pin_configured());
  return Json(configured);
}

Result<Json> vault_is_biometric_enabled(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const bool enabled, mfa::is_vault_biometric_enabled());
  return Json(enabled);
}

Result<Json> vault_set_biometric_enabled(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const bool enabled, call.args.required<bool>("enabled"));
  TAVRELO_ASSIGN_OR_RETURN(const std::string pin, call.args.required<std::string>("pin"));
  return null_on_success(mfa::set_vault_biometric_enabled(enabled, pin));
}

Result<Json> vault_get_lock_state(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(const mfa::VaultLockState state, mfa::vault_lock_state());
  return json::write_value(state);
}

Result<Json> vault_record_activity(const CommandCall&) {
  mfa::record_vault_activity();
  return Json(nullptr);
}

Result<Json> vault_check_idle(const CommandCall&) {
  return Json(mfa::check_vault_idle());
}

Result<Json> vault_unlock_with_biometric(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const auto prompt, call.args.optional<std::string>("prompt"));
  TAVRELO_ASSIGN_OR_RETURN(const bool verified, mfa::unlock_vault_with_biometric(prompt));
  return Json(verified);
}

Result<Json> vault_check_biometric_available(const CommandCall&) {
  return Json(std::string(mfa::biometric_availability()));
}

}  // namespace

void register_vault_lock_commands(CommandRegistry& registry) {
  registry.add("vault_set_pin", vault_set_pin);
  registry.add("vault_unlock", vault_unlock);
  registry.add("vault_lock", vault_lock);
  registry.add("vault_is_unlocked", vault_is_unlocked);
  registry.add("vault_has_pin", vault_has_pin);
  registry.add("vault_is_biometric_enabled", vault_is_biometric_enabled);
  registry.add("vault_set_biometric_enabled", vault_set_biometric_enabled);
  registry.add("vault_get_lock_state", vault_get_lock_state);
  registry.add("vault_record_activity", vault_record_activity);
  registry.add("vault_check_idle", vault_check_idle);
  registry.add("vault_unlock_with_biometric", vault_unlock_with_biometric);
  registry.add("vault_check_biometric_available", vault_check_biometric_available);
}

}  // namespace tavrelo::commands
