#include "clipboard/recommendations/recommendations_fixture.h"

#include <sqlite3.h>

#include "database/shared_connection.h"
#include "embeddings/vector_codec.h"
#include "utils/rfc3339.h"

namespace tavrelo::clipboard::tests {

void RecommendationTest::add_entry(const Entry& entry) {
  const std::string created = format_rfc3339(clock_->now() - entry.age);
  const auto blob = embeddings::encode_embedding_blob(entry.embedding);
  auto outcome = database::shared_connection().with_connection([&](database::Connection& connection)
                                                                   -> Status {
    TAVRELO_ASSIGN_OR_RETURN(
        auto insert, connection.prepare("INSERT INTO clipboard_history (content, content_type, source_app, "
                                        "created_at, use_count, content_hash) VALUES (?1, ?2, 'app', ?3, "
                                        "?4, ?5)"));
    TAVRELO_TRY(insert.bind_text(1, entry.content));
    TAVRELO_TRY(insert.bind_text(2, entry.type));
    TAVRELO_TRY(insert.bind_text(3, created));
    TAVRELO_TRY(insert.bind_int64(4, entry.use_count));
    TAVRELO_TRY(insert.bind_text(5, "h" + std::to_string(sqlite3_last_insert_rowid(connection.handle()))));
    TAVRELO_TRY(insert.run());
    if (entry.embedding.empty()) return {};
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(connection.handle(), "UPDATE clipboard_history SET embedding = ?1 WHERE id = ?2", -1,
                       &raw, nullptr);
    const database::StatementHandle update(raw);
    sqlite3_bind_blob(raw, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(raw, 2, sqlite3_last_insert_rowid(connection.handle()));
    if (sqlite3_step(raw) != SQLITE_DONE) return Error(connection.error_text());
    return {};
  });
  ASSERT_TRUE(outcome.ok()) << outcome.error_text();
}

void RecommendationTest::add_snippet(const std::string& text) {
  auto outcome =
      database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
        TAVRELO_ASSIGN_OR_RETURN(
            auto insert, connection.prepare("INSERT INTO snippets (uuid, name, keyword, snippet, created_at, "
                                            "modified_at) VALUES (?1, 'n', ?2, ?3, 'c', 'm')"));
        const int n = snippets_++;
        char uuid[37];
        std::snprintf(uuid, sizeof uuid, "00000000-0000-4000-8000-%012d", n);
        TAVRELO_TRY(insert.bind_text(1, uuid));
        TAVRELO_TRY(insert.bind_text(2, "kw" + std::to_string(n)));
        TAVRELO_TRY(insert.bind_text(3, text));
        return insert.run();
      });
  ASSERT_TRUE(outcome.ok()) << outcome.error_text();
}

std::vector<std::vector<std::string>> RecommendationTest::recommendations() {
  return rows(
      "SELECT cluster_hash, representative_text, occurrence_count, is_dismissed, created_at, last_seen_at "
      "FROM "
      "snippet_recommendations ORDER BY representative_text",
      6);
}

std::string RecommendationTest::now_text() const {
  return format_rfc3339(clock_->now());
}

}  // namespace tavrelo::clipboard::tests
