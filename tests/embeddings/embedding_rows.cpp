#include "embeddings/embedding_rows.h"

#include <gtest/gtest.h>

#include "database/shared_connection.h"
#include "embeddings/embedding_store.h"
#include "support/shared_sql.h"

namespace tavrelo::testing {

namespace {

std::optional<embeddings::EmbeddingVector> row_vector(std::string_view sql, const std::string& key) {
  auto rows = database::shared_connection().with_connection([&](database::Connection& connection) {
    return embeddings::load_row_embeddings(connection, sql, {key});
  });
  EXPECT_TRUE(rows.ok()) << rows.error_text();
  if (!rows.ok() || rows->empty()) return std::nullopt;
  return rows->front().second;
}

}  // namespace

void add_snippet_row(const std::string& uuid, bool enabled, std::string_view description) {
  execute_shared_sql(
      "INSERT INTO snippets (uuid, name, keyword, snippet, description, enabled, created_at, modified_at) "
      "VALUES "
      "('" +
      uuid + "', 'name " + uuid + "', 'kw" + uuid + "', 'text', " + std::string(description) + ", " +
      (enabled ? "1" : "0") + ", '2026-01-01', '2026-01-01')");
}

void add_clipboard_row(std::int64_t id, std::string_view content) {
  execute_shared_sql("INSERT INTO clipboard_history (id, content, created_at) VALUES (" + std::to_string(id) +
                     ", '" + std::string(content) + "', '2026-01-01')");
}

void add_history_row(std::int64_t id, std::string_view text) {
  execute_shared_sql("INSERT INTO snippet_history (id, snippet_name, expanded_text, created_at) VALUES (" +
                     std::to_string(id) + ", 'n', '" + std::string(text) + "', '2026-01-01')");
}

std::optional<embeddings::EmbeddingVector> snippet_vector(const std::string& uuid) {
  return row_vector("SELECT rowid, embedding FROM snippets WHERE embedding IS NOT NULL AND uuid = ?1", uuid);
}

std::optional<embeddings::EmbeddingVector> clipboard_vector(std::int64_t id) {
  return row_vector("SELECT id, embedding FROM clipboard_history WHERE embedding IS NOT NULL AND id = ?1",
                    std::to_string(id));
}

std::optional<embeddings::EmbeddingVector> history_vector(std::int64_t id) {
  return row_vector("SELECT id, embedding FROM snippet_history WHERE embedding IS NOT NULL AND id = ?1",
                    std::to_string(id));
}

embeddings::EmbeddingVector stored_form(const embeddings::EmbeddingVector& vector) {
  const auto blob = embeddings::encode_embedding_blob(vector);
  return embeddings::decode_embedding_blob(blob);
}

}  // namespace tavrelo::testing
