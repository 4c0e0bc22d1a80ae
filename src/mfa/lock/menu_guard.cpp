#include "mfa/lock/menu_guard.h"

#include "database/preference_store.h"
#include "mfa/lock/pin_store.h"
#include "mfa/lock/vault_lock.h"
#include "mfa/lock/windows_hello.h"
#include "mfa/vault_error.h"

namespace tavrelo::mfa {

namespace {

// On unless stored as exactly "false".
Result<bool> menu_switch(std::string_view key) {
  TAVRELO_ASSIGN_OR_RETURN(const database::PreferenceValue value, database::read_preference(key));
  return value != "false";
}

}  // namespace

Status vault_menu_pin_required() {
  auto required = menu_switch(kMenuRequirePinKey);
  if (!required) return vault_database_error(required.error_text());
  if (!*required) return {};
  auto configured = is_vault_pin_configured();
  if (!configured) return vault_database_error(configured.error_text());
  if (!*configured || !is_vault_unlocked()) return vault_error(kVaultLocked);
  return {};
}

Result<MagicMenuVaultState> vault_magic_menu_state() {
  MagicMenuVaultState state;
  TAVRELO_ASSIGN_OR_RETURN(state.is_enabled, menu_switch(kMenuEnabledKey));
  TAVRELO_ASSIGN_OR_RETURN(state.require_pin, menu_switch(kMenuRequirePinKey));
  TAVRELO_ASSIGN_OR_RETURN(state.has_pin, is_vault_pin_configured());
  state.is_unlocked = is_vault_unlocked();
  TAVRELO_ASSIGN_OR_RETURN(state.is_biometric_enabled, is_vault_biometric_enabled());
  state.is_biometric_available = biometric_availability() == "available";
  return state;
}

}  // namespace tavrelo::mfa
