#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "database/connection.h"

namespace tavrelo::clipboard {

// The rows a narrowed search reads, around its bound query: those whose indexed text holds all
// of the query's trigrams, and every text too long for the index.
inline constexpr std::string_view kCandidatesBeforeQuery =
    "SELECT rowid FROM clipboard_history_search WHERE clipboard_history_search MATCH ";
inline constexpr std::string_view kCandidatesAfterQuery =
    " UNION ALL SELECT id FROM clipboard_history WHERE length(content) > 20000";

// Beyond this many candidate rows, reading them one by one and sorting them costs more than
// the scan in history order, which stops as soon as the page is full.
inline constexpr std::int64_t kIndexedCandidateLimit = 4000;

// The full-text query of the trigram index that every match of the LIKE body
// "%" + `search` + "%" satisfies: each trigram of the runs of three or more characters between
// the wildcards "%" and "_", all required. None when no run is that long, when the text is not
// valid UTF-8, or when it holds a NUL (SQLite's LIKE stops reading its pattern there).
std::optional<std::string> trigram_query(std::string_view search);

// The query above when it leaves at most kIndexedCandidateLimit candidate rows; none when the search
// should scan instead (short text, too many candidates, or an index that cannot be read).
std::optional<std::string> narrowing_query(database::Connection& connection, std::string_view search);

}  // namespace tavrelo::clipboard
