#include "embeddings/embedding_store.h"

#include <sqlite3.h>

#include <functional>

#include "database/shared_connection.h"

namespace tavrelo::embeddings {

namespace {

using database::Connection;
using database::StatementHandle;

Result<StatementHandle> prepare(Connection& connection, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(connection.handle(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
    return Error(connection.error_text());
  return StatementHandle(raw);
}

Status run_update(std::string_view sql, const EmbeddingVector& vector,
                  const std::function<int(sqlite3_stmt*)>& bind_key) {
  const EmbeddingBlob blob = encode_embedding_blob(vector);
  return database::shared_connection().with_connection([&](Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(StatementHandle statement, prepare(connection, sql));
    if (sqlite3_bind_blob(statement.get(), 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK ||
        bind_key(statement.get()) != SQLITE_OK || sqlite3_step(statement.get()) != SQLITE_DONE)
      return Error(connection.error_text());
    return {};
  });
}

Status save_row_embedding(std::string_view sql, std::int64_t id, const EmbeddingVector& vector) {
  return run_update(sql, vector, [id](sqlite3_stmt* statement) { return sqlite3_bind_int64(statement, 2, id); });
}

EmbeddingVector column_vector(sqlite3_stmt* statement, int column) {
  const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
  return decode_embedding_blob(std::span<const std::uint8_t>(bytes, bytes ? size : 0));
}

std::string_view type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "Integer";
    case SQLITE_FLOAT: return "Real";
    case SQLITE_TEXT: return "Text";
    case SQLITE_BLOB: return "Blob";
    default: return "Null";
  }
}

// The conversion refusal for a column of another type, as the row readers report it.
Status expect_type(sqlite3_stmt* statement, int column, int type) {
  const int actual = sqlite3_column_type(statement, column);
  if (actual == type) return {};
  return Error("Invalid column type " + std::string(type_name(actual)) + " at index: " + std::to_string(column) +
               ", name: " + sqlite3_column_name(statement, column));
}

}  // namespace

Status save_snippet_embedding(const std::string& uuid, const EmbeddingVector& vector) {
  TAVRELO_TRY(run_update("UPDATE snippets SET embedding = ?1 WHERE uuid = ?2", vector, [&](sqlite3_stmt* statement) {
    return sqlite3_bind_text(statement, 2, uuid.data(), static_cast<int>(uuid.size()), SQLITE_TRANSIENT);
  }));
  embedding_cache_insert(uuid, vector);
  return {};
}

Status save_clipboard_embedding(std::int64_t id, const EmbeddingVector& vector) {
  return save_row_embedding("UPDATE clipboard_history SET embedding = ?1 WHERE id = ?2", id, vector);
}

Status save_history_embedding(std::int64_t id, const EmbeddingVector& vector) {
  return save_row_embedding("UPDATE snippet_history SET embedding = ?1 WHERE id = ?2", id, vector);
}

Result<std::vector<RowVector>> load_row_embeddings(Connection& connection, std::string_view sql,
                                                   const std::vector<std::string>& text_parameters) {
  TAVRELO_ASSIGN_OR_RETURN(StatementHandle statement, prepare(connection, sql));
  for (std::size_t i = 0; i < text_parameters.size(); ++i) {
    const auto& text = text_parameters[i];
    if (sqlite3_bind_text(statement.get(), static_cast<int>(i + 1), text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
      return Error(connection.error_text());
  }
  std::vector<RowVector> rows;
  for (int step = sqlite3_step(statement.get()); step != SQLITE_DONE; step = sqlite3_step(statement.get())) {
    if (step != SQLITE_ROW) return Error(connection.error_text());
    TAVRELO_TRY(expect_type(statement.get(), 0, SQLITE_INTEGER));
    TAVRELO_TRY(expect_type(statement.get(), 1, SQLITE_BLOB));
    rows.emplace_back(sqlite3_column_int64(statement.get(), 0), column_vector(statement.get(), 1));
  }
  return rows;
}

Result<std::vector<SnippetVector>> load_enabled_snippet_embeddings() {
  return database::shared_connection().with_connection([](Connection& connection) -> Result<std::vector<SnippetVector>> {
    TAVRELO_ASSIGN_OR_RETURN(
        StatementHandle statement,
        prepare(connection, "SELECT uuid, embedding FROM snippets WHERE embedding IS NOT NULL AND enabled = 1"));
    std::vector<SnippetVector> entries;
    for (int step = sqlite3_step(statement.get()); step != SQLITE_DONE; step = sqlite3_step(statement.get())) {
      if (step != SQLITE_ROW) return Error(connection.error_text());
      const auto* uuid = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
      entries.emplace_back(uuid ? uuid : "", column_vector(statement.get(), 1));
    }
    return entries;
  });
}

}  // namespace tavrelo::embeddings
