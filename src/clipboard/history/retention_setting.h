#pragma once

#include "database/preference_settings.h"

namespace tavrelo::clipboard {

// What changing the retention setting does: the entries older than the new window are deleted at
// once (at the process clock's time), and when any went the history's caches and windows learn of
// it, as after the user's own changes.
database::PreferenceChangeHooks retention_change_hooks();

}  // namespace tavrelo::clipboard
