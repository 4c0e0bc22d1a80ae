#pragma once

#include <chrono>
#include <string_view>
#include <tuple>

#include "utils/json_record.h"
#include "utils/result.h"

// Whether the vault is open in this run. The state lives in memory only: every start begins
// locked. The vault locks again after five minutes without recorded activity.
namespace tavrelo::mfa {

inline constexpr std::string_view kBiometricEnabledKey = "vault_biometric_enabled";
inline constexpr std::chrono::seconds kVaultIdleLimit{300};

struct VaultLockState {
  bool has_pin = false;
  bool is_unlocked = false;
  bool is_biometric_enabled = false;
};

bool is_vault_unlocked();
void set_vault_unlocked(bool unlocked);

// Success only with a configured PIN and an unlocked vault; "Vault is locked" otherwise (a vault
// without a PIN never opens), "Database error: " and the text when the PIN rows cannot be read.
Status vault_unlocked_guard();

// False without a PIN; otherwise whether the setting is exactly "true". Read errors as their text.
Result<bool> is_vault_biometric_enabled();

// The state with read errors reported.
Result<VaultLockState> vault_lock_state();

// The idle clock moves only here: successful unlocks and PIN changes, the pages' activity
// reports, autofill and password copy.
void record_vault_activity();
// Locks the vault when it is unlocked and at least 300 seconds have passed on the process clock
// since the last recorded activity; true when this call locked it.
bool check_vault_idle();
// Clears the unlocked flag and announces the state (also when it was locked already).
void lock_vault();
// Sends "vault-lock-state-changed" with the state to every window; a failed read takes the
// defaults (a PIN present, biometric unlock off).
void emit_vault_lock_state();

}  // namespace tavrelo::mfa

namespace tavrelo::json {

template <>
struct RecordTraits<mfa::VaultLockState> {
  using R = mfa::VaultLockState;
  static constexpr std::string_view name = "VaultLockState";
  static auto fields() {
    return std::make_tuple(field("has_pin", &R::has_pin), field("is_unlocked", &R::is_unlocked),
                           field("is_biometric_enabled", &R::is_biometric_enabled));
  }
};

}  // namespace tavrelo::json
