#pragma once

#include <functional>
#include <string_view>

#include "utils/result.h"

// What the pages may not do to the vault's preferences: write the rows only the vault writes
// ("Preference <key> is managed by the vault"), or change whether the vault's pop-up menu needs
// the PIN while the vault is locked ("Vault is locked").
namespace tavrelo::database {

inline constexpr std::string_view kVaultMenuRequirePinKey = "vault_magic_menu_require_pin";

// Answers whether the vault is unlocked with a configured PIN; start-up installs it. Without it
// the vault counts as locked.
void set_vault_unlocked_probe(std::function<bool()> probe);

// Runs before a page's write of `value` under `key`.
Status check_page_preference_write(std::string_view key, std::string_view value);

}  // namespace tavrelo::database
