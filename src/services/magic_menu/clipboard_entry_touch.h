#pragma once

#include <cstdint>

#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::magic_menu {

// Gives the history entry the current time, so that it leads the history, drops the cached
// history pages and tells every history view; an id with no entry changes nothing but still
// tells them. Errors: "Database not initialized", the database's text (then nobody is told).
Status touch_clipboard_entry(std::int64_t id, const Clock& clock = process_clock());

}  // namespace tavrelo::magic_menu
