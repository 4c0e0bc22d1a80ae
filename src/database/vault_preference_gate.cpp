#include "database/vault_preference_gate.h"

#include <string>

#include "database/preference_store.h"
#include "database/secret_preferences.h"
#include "utils/threads/guarded_value.h"

namespace tavrelo::database {

namespace {

GuardedValue<std::function<bool()>>& unlocked_probe_slot() {
  static GuardedValue<std::function<bool()>> slot;
  return slot;
}

bool vault_unlocked() {
  const auto probe = unlocked_probe_slot().get();
  return probe && probe();
}

// The menu asks for the PIN unless the setting is exactly "false"; a missing row asks for it.
bool menu_requires_pin(const PreferenceValue& value) {
  return value != "false";
}

}  // namespace

void set_vault_unlocked_probe(std::function<bool()> probe) {
  unlocked_probe_slot().set(std::move(probe));
}

Status check_page_preference_write(std::string_view key, std::string_view value) {
  if (is_vault_managed_preference(key))
    return Error("Preference " + std::string(key) + " is managed by the vault");
  if (key != kVaultMenuRequirePinKey || vault_unlocked()) return {};
  TAVRELO_ASSIGN_OR_RETURN(const PreferenceValue stored, read_preference(key));
  if (menu_requires_pin(stored) != menu_requires_pin(std::string(value))) return Error("Vault is locked");
  return {};
}

}  // namespace tavrelo::database
