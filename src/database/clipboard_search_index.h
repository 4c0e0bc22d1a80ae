#pragma once

#include <cstdint>
#include <string_view>

#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::database {

// A trigram index over clipboard_history.content, kept in step by triggers on that table. It
// only narrows a search to the rows holding every trigram of the searched text; the search
// still applies its own LIKE test to them. Folding case beyond ASCII, and ignoring where the
// trigrams stand, make it name a superset of the LIKE matches, never less.
//
// Texts longer than kMaxIndexedCharacters stay out of it, so that storing a huge copy never
// holds the connection for seconds; a partial index lists them, and a narrowed search reads
// them all. The limit is written into the triggers, the partial index and the search's
// statements; changing it needs new names for the index's objects, so that old ones are rebuilt.
inline constexpr std::int64_t kMaxIndexedCharacters = 20000;

// Creates the index, its triggers and the list of long texts, and indexes every existing row,
// in one transaction, unless all of them are there already; a partial set is built anew.
Status ensure_clipboard_search_index(Connection& connection);

// Deletes every history row and empties the index in one go, instead of having the triggers
// take each row's trigrams out one by one.
Status delete_every_clipboard_entry(Connection& connection);

}  // namespace tavrelo::database
