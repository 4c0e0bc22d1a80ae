#pragma once

#include <cstdint>

#include "utils/result.h"

namespace tavrelo::clipboard {

// Records that a history entry was used again: its use count grows by one and the reuse is
// counted for statistics. Leaves the clipboard alone: the callers place and paste the content.
// Errors: "Database not initialized", the database's text (also for an id with no entry).
Status paste_clipboard_entry(std::int64_t id);

}  // namespace tavrelo::clipboard
