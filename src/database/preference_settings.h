#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "database/connection.h"
#include "database/preference_store.h"
#include "utils/result.h"

namespace tavrelo::database {

// Effects of a preference change owned by subsystems built elsewhere; unset ones do nothing.
struct PreferenceChangeHooks {
  // Deletes clipboard entries older than the retention `value`, on the locked shared connection;
  // the number deleted.
  std::function<Result<std::int64_t>(Connection& connection, std::string_view value)>
      apply_clipboard_retention;
  // Told, once the connection is released, that retention deleted entries.
  std::function<void()> clipboard_entries_expired;
};

void set_preference_change_hooks(PreferenceChangeHooks hooks);

// The pages' reader: the stored value, none for a missing key; secrets come back as
// kMaskedSecret (an empty secret stays empty, so pages can still tell "not set").
Result<PreferenceValue> get_preference(std::string_view key);

// The pages' writer: updates the in-memory copies, stores the value, then runs the key's side
// effects (clipboard retention, waking the embedding worker, reloading typing settings).
// Writing kMaskedSecret to a secret keeps the stored secret. The vault's own rows are refused
// (vault_preference_gate.h).
Status set_preference(std::string_view key, std::string_view value);

}  // namespace tavrelo::database
