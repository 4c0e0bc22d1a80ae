#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"

// The master-PIN commands' work. Every PIN they examine passes the unlock limiter.
namespace tavrelo::mfa {

inline constexpr std::string_view kPinTooShort = "Vault PIN must contain at least 4 characters";
inline constexpr std::string_view kCurrentPinRequired = "Current Master PIN is required to change the PIN";
inline constexpr std::string_view kIncorrectCurrentPin = "Incorrect current Master PIN";
inline constexpr std::string_view kIncorrectPin = "Incorrect Master PIN";
inline constexpr std::string_view kBiometricNeedsPin =
    "Master PIN must be configured before enabling biometric authentication";

// Sets the first PIN, or changes it given the right current one; the vault ends unlocked. A PIN
// has at least 4 code points and is taken exactly as typed.
Status set_vault_pin(std::string_view pin, const std::optional<std::string>& current_pin);

// True when the PIN was right and the vault is now unlocked; false for a wrong PIN, which also
// locks a vault that was unlocked. Both outcomes announce the lock state; errors announce nothing.
Result<bool> unlock_vault(std::string_view pin);

// Switches biometric unlock on or off; both need a configured PIN and the right PIN.
Status set_vault_biometric_enabled(bool enabled, std::string_view pin);

}  // namespace tavrelo::mfa
