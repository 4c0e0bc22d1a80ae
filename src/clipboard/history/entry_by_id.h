#pragma once

#include <cstdint>
#include <vector>

#include "clipboard/history/history_entry.h"
#include "utils/result.h"

namespace tavrelo::clipboard {

// The entry with that id, image and tags included and a protected value opened; empty when there
// is none. Errors: "Database not initialized", the database's text.
Result<std::vector<ClipboardEntry>> get_clipboard_entry_by_id(std::int64_t id);

}  // namespace tavrelo::clipboard
