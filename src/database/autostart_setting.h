#pragma once

#include <string_view>

#include "database/autostart_entry.h"
#include "utils/result.h"

// The user's auto-start switch: the Run entry plus a remembered "switched off", so that the
// start-up, which restores a missing entry, never undoes the user's choice.
namespace tavrelo::database {

inline constexpr std::string_view kAutostartDisabledByUserKey = "autostart_disabled_by_user";

// Forgets an earlier switch-off, then creates the entry.
Status enable_autostart(const AutostartEntry& entry);
// Remembers the switch-off, then removes the entry.
Status disable_autostart(const AutostartEntry& entry);

// The start-up's step: a missing entry is created unless the user switched auto-start off. When
// the choice cannot be read (no database), the registry is left alone.
Status restore_autostart_at_startup(const AutostartEntry& entry);

}  // namespace tavrelo::database
