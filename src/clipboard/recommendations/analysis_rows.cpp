#include "clipboard/recommendations/analysis_rows.h"

#include <sqlite3.h>

#include "embeddings/vector_codec.h"
#include "utils/rfc3339.h"

namespace tavrelo::clipboard::recommendations {

namespace {

constexpr std::string_view kRecentRows =
    "SELECT id, content, embedding, use_count FROM clipboard_history \n"
    "         WHERE content_type IN ('Text', 'Typed') AND created_at > ?1 \n"
    "         ORDER BY id DESC LIMIT ?2";

std::vector<std::uint8_t> blob_column(sqlite3_stmt* statement, int column) {
  const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
  if (!bytes) return {};
  return {bytes, bytes + size};
}

std::string text_column(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

}  // namespace

Result<std::vector<StoredRow>> read_recent_rows(database::Connection& connection, std::string_view since) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(connection.handle(), kRecentRows.data(), static_cast<int>(kRecentRows.size()), &raw,
                         nullptr) != SQLITE_OK)
    return Error(connection.error_text());
  const database::StatementHandle statement(raw);
  if (sqlite3_bind_text(raw, 1, since.data(), static_cast<int>(since.size()), SQLITE_TRANSIENT) !=
          SQLITE_OK ||
      sqlite3_bind_int(raw, 2, kMaxAnalysedRows) != SQLITE_OK)
    return Error(connection.error_text());
  std::vector<StoredRow> rows;
  for (;;) {
    const int step = sqlite3_step(raw);
    if (step == SQLITE_DONE) return rows;
    if (step != SQLITE_ROW) return Error(connection.error_text());
    rows.push_back({sqlite3_column_int64(raw, 0), text_column(raw, 1), blob_column(raw, 2),
                    sqlite3_column_int64(raw, 3)});
  }
}

std::vector<AnalysisRow> decode_rows(std::vector<StoredRow> rows) {
  std::vector<AnalysisRow> decoded;
  decoded.reserve(rows.size());
  for (auto& row : rows) {
    std::vector<float> embedding;
    if (!row.embedding_blob.empty()) embedding = embeddings::decode_embedding_blob(row.embedding_blob);
    decoded.push_back({row.id, std::move(row.content), std::move(embedding), row.use_count});
  }
  return decoded;
}

std::string look_back_start(Clock::WallTime now) {
  return format_rfc3339(now - kLookBack);
}

}  // namespace tavrelo::clipboard::recommendations
