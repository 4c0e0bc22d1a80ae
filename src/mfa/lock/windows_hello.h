#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/user_consent.h"
#include "utils/result.h"

// Biometric unlock through the desktop's user-consent verifier. Without one (Linux desktops) it
// reports "unsupported" and never verifies; the unlock limiter takes no part in this path.
namespace tavrelo::mfa {

inline constexpr std::string_view kDefaultBiometricPrompt = "Unlock Tavrelo Vault";
inline constexpr std::string_view kBiometricDisabled = "Biometric unlock is disabled in Vault settings";

// Replaces the verifier (the unsupported one until then); tests script one.
void set_user_consent(std::shared_ptr<platform::UserConsent> consent);

// "available", "device_not_present", "not_configured_for_user", "disabled_by_policy",
// "device_busy" or "unsupported".
std::string_view biometric_availability();

// Needs a configured PIN and biometric unlock switched on; the outcome becomes the lock state
// (not verified locks the vault) and is announced.
Result<bool> unlock_vault_with_biometric(const std::optional<std::string>& prompt);

}  // namespace tavrelo::mfa
