#include "mfa/lock/pin_actions.h"

#include "database/preference_store.h"
#include "mfa/lock/pin_store.h"
#include "mfa/lock/unlock_limiter.h"
#include "mfa/lock/vault_lock.h"
#include "utils/utf8.h"

namespace tavrelo::mfa {

namespace {

// The limiter's answer, with a wrong PIN turned into the command's own text.
Status require_right_pin(std::string_view pin, std::string_view wrong_pin_text) {
  TAVRELO_ASSIGN_OR_RETURN(const bool right, check_pin_through_limiter(pin));
  if (!right) return Error(std::string(wrong_pin_text));
  return {};
}

}  // namespace

Status set_vault_pin(std::string_view pin, const std::optional<std::string>& current_pin) {
  if (utf8::count_chars(pin) < 4) return Error(std::string(kPinTooShort));
  TAVRELO_ASSIGN_OR_RETURN(const bool configured, is_vault_pin_configured());
  if (configured) {
    if (!current_pin || current_pin->empty()) return Error(std::string(kCurrentPinRequired));
    TAVRELO_TRY(require_right_pin(*current_pin, kIncorrectCurrentPin));
  }
  TAVRELO_TRY(store_vault_pin(pin));
  set_vault_unlocked(true);
  record_vault_activity();
  emit_vault_lock_state();
  return {};
}

Result<bool> unlock_vault(std::string_view pin) {
  TAVRELO_ASSIGN_OR_RETURN(const bool right, check_pin_through_limiter(pin));
  set_vault_unlocked(right);
  if (right) record_vault_activity();
  emit_vault_lock_state();
  return right;
}

Status set_vault_biometric_enabled(bool enabled, std::string_view pin) {
  TAVRELO_ASSIGN_OR_RETURN(const bool configured, is_vault_pin_configured());
  if (!configured) return Error(std::string(kBiometricNeedsPin));
  TAVRELO_TRY(require_right_pin(pin, kIncorrectPin));
  TAVRELO_TRY(database::write_preference(kBiometricEnabledKey, enabled ? "true" : "false"));
  emit_vault_lock_state();
  return {};
}

}  // namespace tavrelo::mfa
