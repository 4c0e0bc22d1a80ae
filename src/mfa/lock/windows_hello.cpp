#include "mfa/lock/windows_hello.h"

#include "mfa/lock/pin_store.h"
#include "mfa/lock/vault_lock.h"
#include "platform/local/unsupported_user_consent.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::mfa {

namespace {

GuardedValue<std::shared_ptr<platform::UserConsent>>& consent_slot() {
  static GuardedValue<std::shared_ptr<platform::UserConsent>> slot;
  return slot;
}

std::shared_ptr<platform::UserConsent> current_consent() {
  if (auto consent = consent_slot().get()) return consent;
  return std::make_shared<platform::local::UnsupportedUserConsent>();
}

}  // namespace

void set_user_consent(std::shared_ptr<platform::UserConsent> consent) {
  consent_slot().set(std::move(consent));
}

std::string_view biometric_availability() {
  using platform::ConsentAvailability;
  switch (current_consent()->check_availability()) {
    case ConsentAvailability::available:
      return "available";
    case ConsentAvailability::device_not_present:
      return "device_not_present";
    case ConsentAvailability::not_configured_for_user:
      return "not_configured_for_user";
    case ConsentAvailability::disabled_by_policy:
      return "disabled_by_policy";
    case ConsentAvailability::device_busy:
      return "device_busy";
    case ConsentAvailability::unsupported:
      break;
  }
  return "unsupported";
}

Result<bool> unlock_vault_with_biometric(const std::optional<std::string>& prompt) {
  const std::string message = prompt.value_or(std::string(kDefaultBiometricPrompt));
  TAVRELO_ASSIGN_OR_RETURN(const bool configured, is_vault_pin_configured());
  if (!configured) return Error(std::string(kPinNotConfigured));
  TAVRELO_ASSIGN_OR_RETURN(const bool enabled, is_vault_biometric_enabled());
  if (!enabled) return Error(std::string(kBiometricDisabled));
  const bool verified = current_consent()->request_verification(message);
  set_vault_unlocked(verified);
  if (verified) record_vault_activity();
  emit_vault_lock_state();
  return verified;
}

}  // namespace tavrelo::mfa
