#include "database/clipboard_search_index.h"

#include <array>

#include "database/column_migrations.h"

namespace tavrelo::database {

namespace {

// No positions and no sizes: a search only asks which rows hold all of its trigrams, which
// keeps the index small and quick to build. The content stays in clipboard_history only.
constexpr std::string_view kCreateIndex =
    "CREATE VIRTUAL TABLE clipboard_history_search USING fts5(content, content='clipboard_history', "
    "content_rowid='id', tokenize='trigram case_sensitive 0', detail=none, columnsize=0)";

struct Trigger {
  std::string_view name;
  std::string_view create;
};

// An external-content index forgets a row only when told the text it indexed, hence the old
// values on delete and update; updates that leave the text alone (use counts, favourites,
// embeddings) do not touch it.
constexpr std::array kTriggers{
    Trigger{"clipboard_history_search_insert",
            "CREATE TRIGGER clipboard_history_search_insert AFTER INSERT ON clipboard_history BEGIN "
            "INSERT INTO clipboard_history_search(rowid, content) VALUES (new.id, new.content); END"},
    Trigger{"clipboard_history_search_delete",
            "CREATE TRIGGER clipboard_history_search_delete AFTER DELETE ON clipboard_history BEGIN "
            "INSERT INTO clipboard_history_search(clipboard_history_search, rowid, content) "
            "VALUES ('delete', old.id, old.content); END"},
    Trigger{"clipboard_history_search_update",
            "CREATE TRIGGER clipboard_history_search_update AFTER UPDATE OF id, content ON clipboard_history "
            "BEGIN "
            "INSERT INTO clipboard_history_search(clipboard_history_search, rowid, content) "
            "VALUES ('delete', old.id, old.content); "
            "INSERT INTO clipboard_history_search(rowid, content) VALUES (new.id, new.content); END"},
};

bool trigger_exists(Connection& connection, std::string_view name) {
  auto statement =
      connection.prepare("SELECT COUNT(*) > 0 FROM sqlite_master WHERE type = 'trigger' AND name = ?1");
  if (!statement.ok() || !statement->bind_text(1, name).ok()) return false;
  auto row = statement->step();
  return row.ok() && *row && statement->column_int64(0) != 0;
}

bool index_complete(Connection& connection) {
  if (!table_exists(connection, kClipboardSearchIndex)) return false;
  for (const auto& trigger : kTriggers)
    if (!trigger_exists(connection, trigger.name)) return false;
  return true;
}

Status build_index(Connection& connection) {
  for (const auto& trigger : kTriggers)
    TAVRELO_TRY(connection.execute("DROP TRIGGER IF EXISTS " + std::string(trigger.name)));
  TAVRELO_TRY(connection.execute("DROP TABLE IF EXISTS clipboard_history_search"));
  TAVRELO_TRY(connection.execute(kCreateIndex));
  for (const auto& trigger : kTriggers) TAVRELO_TRY(connection.execute(trigger.create));
  return connection.execute(
      "INSERT INTO clipboard_history_search(clipboard_history_search) VALUES ('rebuild')");
}

}  // namespace

Status ensure_clipboard_search_index(Connection& connection) {
  if (index_complete(connection)) return {};
  Status built = in_transaction(connection, [&] { return build_index(connection); });
  if (built.ok()) return built;
  return Error("Failed to create the clipboard search index: " + built.error_text());
}

}  // namespace tavrelo::database
