#pragma once

#include <tuple>

#include "utils/json_record.h"
#include "utils/result.h"

// The pop-up menu's milder guard: its reads need the unlocked vault only while the user keeps
// `vault_magic_menu_require_pin` on (any value but exactly "false").
namespace tavrelo::mfa {

inline constexpr std::string_view kMenuEnabledKey = "vault_magic_menu_enabled";
inline constexpr std::string_view kMenuRequirePinKey = "vault_magic_menu_require_pin";

// Success when the menu needs no PIN, or when a PIN is configured and the vault is unlocked;
// "Vault is locked" otherwise, "Database error: " and the text when a read fails.
Status vault_menu_pin_required();

struct MagicMenuVaultState {
  bool is_enabled = true;
  bool require_pin = true;
  bool has_pin = false;
  bool is_unlocked = false;
  bool is_biometric_available = false;
  bool is_biometric_enabled = false;
};

// The menu's switches, the lock state and biometric availability; a failed read ends it with
// the read's text.
Result<MagicMenuVaultState> vault_magic_menu_state();

}  // namespace tavrelo::mfa

namespace tavrelo::json {

template <>
struct RecordTraits<mfa::MagicMenuVaultState> {
  using R = mfa::MagicMenuVaultState;
  static constexpr std::string_view name = "MagicMenuVaultState";
  static auto fields() {
    return std::make_tuple(field("is_enabled", &R::is_enabled), field("require_pin", &R::require_pin),
                           field("has_pin", &R::has_pin), field("is_unlocked", &R::is_unlocked),
                           field("is_biometric_available", &R::is_biometric_available),
                           field("is_biometric_enabled", &R::is_biometric_enabled));
  }
};

}  // namespace tavrelo::json
