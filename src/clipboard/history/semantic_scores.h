#pragma once

#include <string>
#include <vector>

#include "clipboard/history/history_entry.h"
#include "clipboard/history/search_ranking.h"
#include "utils/result.h"

namespace tavrelo::clipboard {

// Embeds the search text with the local model server and scores every candidate that has a
// stored embedding from the last 30 days. Blocking; holds no lock while the server answers.
// Fails with the model client's or the database's text, or "No embedding returned".
Result<SemanticScores> semantic_scores(const std::vector<ClipboardEntry>& candidates,
                                       const std::string& search);

}  // namespace tavrelo::clipboard
