#pragma once

#include <vector>

#include "activity/journal/journal_entries.h"
#include "utils/result.h"

// The journal list for callers outside the activity area (the journal page's commands and the
// assistant), each call on a connection of its own to the stored activity database.
namespace tavrelo::activity {

// The key, path or open error code, or the listed journals newest first.
Result<std::vector<JournalEntry>> query_journal_entries(const JournalQuery& query);

}  // namespace tavrelo::activity
