#include "clipboard/recommendations/recommendation_queries.h"

#include "database/shared_connection.h"
#include "database/snippets/recommendation_dismissal.h"
#include "sensitive_detector/masking.h"

namespace tavrelo::clipboard::recommendations {

namespace {

using database::Connection;

constexpr std::string_view kOpenRecommendations =
    "SELECT cluster_hash, representative_text, occurrence_count, is_dismissed, created_at, last_seen_at FROM "
    "snippet_recommendations WHERE is_dismissed = 0 ORDER BY occurrence_count DESC, last_seen_at DESC";

// The same masked form the analysis stores, so a snippet saved from a masked proposal matches it.
std::string masked(std::string_view text) {
  return sensitive_detector::mask_sensitive_text(text).text;
}

Result<std::vector<SnippetRecommendation>> list_open(Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kOpenRecommendations));
  std::vector<SnippetRecommendation> open;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
    if (!has_row) return open;
    open.push_back({statement.column_text(0), statement.column_text(1), statement.column_int64(2),
                    statement.column_int64(3) != 0, statement.column_text(4), statement.column_text(5)});
  }
}

}  // namespace

Result<std::vector<std::string>> read_snippet_texts(Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare("SELECT snippet FROM snippets"));
  std::vector<std::string> texts;
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(const bool has_row, statement.step());
    if (!has_row) return texts;
    texts.push_back(statement.column_text(0));
  }
}

Result<std::vector<SnippetRecommendation>> open_recommendations() {
  return database::shared_connection().with_connection(
      [](Connection& connection) -> Result<std::vector<SnippetRecommendation>> {
        TAVRELO_ASSIGN_OR_RETURN(const auto texts, read_snippet_texts(connection));
        TAVRELO_TRY(database::dismiss_matching_recommendations(connection, texts, masked));
        return list_open(connection);
      });
}

Status dismiss_recommendation(std::string_view cluster_hash) {
  return database::shared_connection().with_connection([cluster_hash](Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(auto statement,
                             connection.prepare("UPDATE snippet_recommendations SET is_dismissed = 1 WHERE "
                                                "cluster_hash = ?1"));
    TAVRELO_TRY(statement.bind_text(1, cluster_hash));
    return statement.run();
  });
}

}  // namespace tavrelo::clipboard::recommendations
