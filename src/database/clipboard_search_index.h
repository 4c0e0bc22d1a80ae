#pragma once

#include <string_view>

#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::database {

// A trigram index over clipboard_history.content, kept in step by triggers on that table. It
// only narrows a search to the rows holding every fragment of the searched text; the search
// still applies its own LIKE test to them. Folding case beyond ASCII, and ignoring where the
// fragments stand, make it find a superset of the LIKE matches, never less.
inline constexpr std::string_view kClipboardSearchIndex = "clipboard_history_search";

// Creates the index and its triggers and indexes every existing row, in one transaction, unless
// the index and all its triggers are there already; a partial set is dropped and built anew.
Status ensure_clipboard_search_index(Connection& connection);

}  // namespace tavrelo::database
