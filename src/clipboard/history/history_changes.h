#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "utils/result.h"

// The user's own changes to the history. Each one that succeeds drops both history caches and
// tells every window ("clipboard-updated", then "cache:invalidated" for the clipboard surface);
// a failed statement changes nothing further.
namespace tavrelo::clipboard {

// Every entry (favourites and pins too, their tags with them) and the clipboard's usage events;
// then the file is checkpointed and compacted, whose failures do not count.
Status clear_clipboard_history();

// A missing id changes nothing and still succeeds.
Status set_clipboard_favorite(std::int64_t id, bool is_favorite);

// New text (and optionally type) for an entry; the hash is the text's. A sensitive text is
// protected before it is written, tagged "sensitive" and blurred; when it cannot be protected
// nothing is written and the call fails.
Status update_clipboard_entry(std::int64_t id, const std::string& content,
                              const std::optional<std::string>& content_type);

// The entry and its usage events.
Status delete_clipboard_entry(std::int64_t id);

// What every change of the history does once it succeeded (those above, a new entry, the menu's
// reuse, entries the retention setting removed): drops both caches, then tells every window.
// Called without the connection.
void announce_history_change();

}  // namespace tavrelo::clipboard
