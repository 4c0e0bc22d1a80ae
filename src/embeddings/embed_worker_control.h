#pragma once

#include <atomic>
#include <set>
#include <string>

#include "utils/result.h"

// What other areas use of the background embedding worker before the worker itself is built:
// its two control flags and the list of snippets that already have a vector.
namespace tavrelo::embeddings {

// Checked by the worker at the top of each round: paused rounds sleep and do no work; a stop
// ends the worker. Both start false.
std::atomic<bool>& embed_paused();
std::atomic<bool>& embed_stop();

// Uuids of enabled snippets with a stored vector, or "Database not initialized" / SQLite's text.
Result<std::set<std::string>> list_embedded_snippet_uuids();

}  // namespace tavrelo::embeddings
