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
constexpr std::string_view kCreateUnindexedList =
    "CREATE INDEX clipboard_history_unindexed ON clipboard_history(id) WHERE length(content) > 20000";
constexpr std::string_view kFill =
    "INSERT INTO clipboard_history_search(rowid, content) "
    "SELECT id, content FROM clipboard_history WHERE length(content) <= 20000";

struct SchemaObject {
  std::string_view type;
  std::string_view name;
  std::string_view create;
};

// An external-content index forgets a row only when told the text it indexed, hence the old
// values on delete and update; updates that leave the text alone (use counts, favourites,
// embeddings) do not touch it.
constexpr SchemaObject kDeleteTrigger{
    "trigger", "clipboard_history_search_delete",
    "CREATE TRIGGER clipboard_history_search_delete AFTER DELETE ON clipboard_history "
    "WHEN length(old.content) <= 20000 BEGIN "
    "INSERT INTO clipboard_history_search(clipboard_history_search, rowid, content) "
    "VALUES ('delete', old.id, old.content); END"};

constexpr std::array<SchemaObject, 3> kOtherObjects{{
    {"trigger", "clipboard_history_search_insert",
     "CREATE TRIGGER clipboard_history_search_insert AFTER INSERT ON clipboard_history "
     "WHEN length(new.content) <= 20000 BEGIN "
     "INSERT INTO clipboard_history_search(rowid, content) VALUES (new.id, new.content); END"},
    {"trigger", "clipboard_history_search_update",
     "CREATE TRIGGER clipboard_history_search_update AFTER UPDATE OF id, content ON clipboard_history BEGIN "
     "INSERT INTO clipboard_history_search(clipboard_history_search, rowid, content) "
     "SELECT 'delete', old.id, old.content WHERE length(old.content) <= 20000; "
     "INSERT INTO clipboard_history_search(rowid, content) "
     "SELECT new.id, new.content WHERE length(new.content) <= 20000; END"},
    {"index", "clipboard_history_unindexed", kCreateUnindexedList},
}};

bool object_exists(Connection& connection, const SchemaObject& object) {
  auto statement = connection.prepare("SELECT COUNT(*) > 0 FROM sqlite_master WHERE type = ?1 AND name = ?2");
  if (!statement.ok() || !statement->bind_text(1, object.type).ok() ||
      !statement->bind_text(2, object.name).ok())
    return false;
  auto row = statement->step();
  return row.ok() && *row && statement->column_int64(0) != 0;
}

bool index_complete(Connection& connection) {
  if (!table_exists(connection, "clipboard_history_search") || !object_exists(connection, kDeleteTrigger))
    return false;
  for (const auto& object : kOtherObjects)
    if (!object_exists(connection, object)) return false;
  return true;
}

Status drop(Connection& connection, const SchemaObject& object) {
  return connection.execute("DROP " + std::string(object.type) + " IF EXISTS " + std::string(object.name));
}

Status build_index(Connection& connection) {
  TAVRELO_TRY(drop(connection, kDeleteTrigger));
  for (const auto& object : kOtherObjects) TAVRELO_TRY(drop(connection, object));
  TAVRELO_TRY(connection.execute("DROP TABLE IF EXISTS clipboard_history_search"));
  TAVRELO_TRY(connection.execute(kCreateIndex));
  TAVRELO_TRY(connection.execute(kDeleteTrigger.create));
  for (const auto& object : kOtherObjects) TAVRELO_TRY(connection.execute(object.create));
  return connection.execute(kFill);
}

}  // namespace

Status ensure_clipboard_search_index(Connection& connection) {
  if (index_complete(connection)) return {};
  Status built = in_transaction(connection, [&] { return build_index(connection); });
  if (built.ok()) return built;
  return Error("Failed to create the clipboard search index: " + built.error_text());
}

Status delete_every_clipboard_entry(Connection& connection) {
  return in_transaction(connection, [&]() -> Status {
    TAVRELO_TRY(drop(connection, kDeleteTrigger));
    TAVRELO_TRY(connection.execute("DELETE FROM clipboard_history"));
    TAVRELO_TRY(connection.execute(
        "INSERT INTO clipboard_history_search(clipboard_history_search) VALUES ('delete-all')"));
    return connection.execute(kDeleteTrigger.create);
  });
}

}  // namespace tavrelo::database
