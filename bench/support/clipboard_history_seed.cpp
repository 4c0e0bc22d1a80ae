#include "bench/support/clipboard_history_seed.h"

#include <sqlite3.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "database/shared_connection.h"
#include "embeddings/vector_codec.h"
#include "utils/rfc3339.h"

namespace tavrelo::bench {

namespace {

const std::vector<std::string> kWords{"meeting", "invoice",  "project",  "deadline", "report", "client",
                                      "budget",  "design",   "review",   "release",  "server", "deploy",
                                      "config",  "function", "variable", "query",    "table",  "index",
                                      "commit",  "branch",   "coffee",   "address",  "phone",  "holiday",
                                      "travel",  "ticket",   "order",    "refund",   "policy", "contract"};

// Raw statements: the fill binds the embedding blob, which the statement wrapper does not.
database::StatementHandle prepare(database::Connection& connection, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(connection.handle(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  return database::StatementHandle(raw);
}

void bind_text(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

Status fill(database::Connection& connection, const HistorySeed& seed) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> word(0, kWords.size() - 1);
  std::uniform_int_distribution<int> length(8, 30);
  std::uniform_int_distribution<int> byte(-127, 127);
  const auto now = std::chrono::system_clock::now();
  TAVRELO_TRY(connection.execute("BEGIN"));
  auto insert = prepare(connection,
                        "INSERT INTO clipboard_history (content, content_type, source_app, created_at, "
                        "is_favorite, pinned_order, use_count, content_hash, embedding) "
                        "VALUES (?1, 'Text', 'editor.exe', ?2, ?3, ?4, ?5, ?6, ?7)");
  auto tag = prepare(connection, "INSERT INTO clipboard_entry_tags (entry_id, tag) VALUES (?1, 'work')");
  std::vector<float> vector(kSeedEmbeddingDimension);
  for (int i = 0; i < seed.entries; ++i) {
    std::string content;
    for (int w = length(random); w > 0; --w) content += kWords[word(random)] + " ";
    content += "#" + std::to_string(i);
    const bool favourite = i % 5000 == 0;
    bind_text(insert.get(), 1, content);
    bind_text(insert.get(), 2, format_rfc3339(now - std::chrono::seconds(60 * (seed.entries - i))));
    sqlite3_bind_int(insert.get(), 3, favourite ? 1 : 0);
    sqlite3_bind_int(insert.get(), 4, favourite ? i / 5000 : 0);
    sqlite3_bind_int(insert.get(), 5, i % 7);
    bind_text(insert.get(), 6, "hash-" + std::to_string(i));
    if (seed.with_embeddings) {
      for (auto& value : vector) value = static_cast<float>(byte(random)) / 127.0f;
      const auto blob = embeddings::encode_embedding_blob(vector);
      sqlite3_bind_blob(insert.get(), 7, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(insert.get(), 7);
    }
    sqlite3_step(insert.get());
    sqlite3_reset(insert.get());
    if (i % 50 == 0) {
      sqlite3_bind_int64(tag.get(), 1, sqlite3_last_insert_rowid(connection.handle()));
      sqlite3_step(tag.get());
      sqlite3_reset(tag.get());
    }
  }
  TAVRELO_TRY(connection.execute("COMMIT"));
  // As a long-used database is: its pages in the main file, not in a write-ahead log of the fill.
  return connection.execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

}  // namespace

SeededHistory::SeededHistory(HistorySeed seed) {
  Status filled = database::shared_connection().with_connection(
      [&](database::Connection& connection) { return fill(connection, seed); });
  if (!filled) throw std::runtime_error(filled.error_text());
}

void SeededHistory::use_model_server(const std::string& url) {
  (void)database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
    auto statement = connection.prepare("INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
    if (!statement) return statement.error();
    (void)statement->bind_text(1, "ollama_url");
    (void)statement->bind_text(2, url);
    (void)statement->run();
    statement->reset();
    (void)statement->bind_text(1, "embed_model");
    (void)statement->bind_text(2, "embedder");
    return statement->run();
  });
}

}  // namespace tavrelo::bench
