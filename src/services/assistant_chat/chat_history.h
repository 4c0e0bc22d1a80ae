#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "utils/result.h"

// The assistant's one flat history of turns (table chat_history) and the short-lived copy of its
// newest rows that the chat page reads.
namespace tavrelo::assistant_chat {

// (role, content); on the wire a two-element array.
using ChatHistoryEntry = std::pair<std::string, std::string>;

inline constexpr std::size_t kHistoryRows = 10;

// Stamped with the current UTC time as RFC 3339 text.
Status insert_chat_message(std::string_view role, std::string_view content);

// The ten newest rows, oldest first.
Result<std::vector<ChatHistoryEntry>> load_chat_history();

// The cached list while it was read within the last 30 s (each read renews it), else a fresh load
// that is then cached. A failed load leaves the cache as it was.
Result<std::vector<ChatHistoryEntry>> get_cached_chat_history();

void invalidate_chat_history_cache();

// Empties the cache, tells the pages, and deletes the assistant's rows and its usage events.
// The companion's sessions are the companion page's to clear.
Status clear_chat_history();

}  // namespace tavrelo::assistant_chat
