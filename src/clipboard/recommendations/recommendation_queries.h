#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "utils/result.h"

// What the pages read and change of the stored recommendations.
namespace tavrelo::clipboard::recommendations {

struct SnippetRecommendation {
  std::string cluster_hash;
  std::string representative_text;
  std::int64_t occurrence_count = 0;
  bool is_dismissed = false;
  std::string created_at;
  std::string last_seen_at;
};

// The expansion text of every snippet. The caller holds the connection's lock.
Result<std::vector<std::string>> read_snippet_texts(database::Connection& connection);

// Under one hold of the lock: dismisses the open recommendations that saved snippets already
// cover, then lists the open ones, most used first, then most recently seen.
Result<std::vector<SnippetRecommendation>> open_recommendations();

// Marks the recommendation dismissed; an unknown hash is no error.
Status dismiss_recommendation(std::string_view cluster_hash);

}  // namespace tavrelo::clipboard::recommendations
