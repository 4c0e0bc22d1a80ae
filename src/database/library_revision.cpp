#include "database/library_revision.h"

#include <string_view>

namespace tavrelo::database {

namespace {

// An update counts unless it only stamped a use or stored a vector; content edits always move
// modified_at, and the few that do not (a group detached, an attachment moved to a file) touch
// neither column.
constexpr std::string_view kLibraryRevisionScript = R"SQL(
CREATE TABLE IF NOT EXISTS library_revision (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    revision INTEGER NOT NULL DEFAULT 0
);
INSERT OR IGNORE INTO library_revision (id, revision) VALUES (1, 0);
CREATE TRIGGER IF NOT EXISTS library_revision_snippet_insert AFTER INSERT ON snippets
BEGIN UPDATE library_revision SET revision = revision + 1 WHERE id = 1; END;
CREATE TRIGGER IF NOT EXISTS library_revision_snippet_delete AFTER DELETE ON snippets
BEGIN UPDATE library_revision SET revision = revision + 1 WHERE id = 1; END;
CREATE TRIGGER IF NOT EXISTS library_revision_snippet_update AFTER UPDATE ON snippets
WHEN (OLD.last_used_at IS NEW.last_used_at AND OLD.embedding IS NEW.embedding)
    OR OLD.modified_at IS NOT NEW.modified_at
BEGIN UPDATE library_revision SET revision = revision + 1 WHERE id = 1; END;
CREATE TRIGGER IF NOT EXISTS library_revision_group_insert AFTER INSERT ON groups
BEGIN UPDATE library_revision SET revision = revision + 1 WHERE id = 1; END;
CREATE TRIGGER IF NOT EXISTS library_revision_group_delete AFTER DELETE ON groups
BEGIN UPDATE library_revision SET revision = revision + 1 WHERE id = 1; END;
CREATE TRIGGER IF NOT EXISTS library_revision_group_update AFTER UPDATE ON groups
BEGIN UPDATE library_revision SET revision = revision + 1 WHERE id = 1; END;
)SQL";

Result<std::int64_t> read_number(Connection& connection, std::string_view sql) {
  TAVRELO_ASSIGN_OR_RETURN(Statement statement, connection.prepare(sql));
  TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
  if (!has_row) return std::int64_t{0};
  return statement.column_int64(0);
}

}  // namespace

Status ensure_library_revision(Connection& connection) {
  auto outcome = connection.execute(kLibraryRevisionScript);
  if (outcome.ok()) return outcome;
  return Error("Failed to create the library revision: " + outcome.error_text());
}

Result<bool> LibraryChangeProbe::changed(Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t data_version, read_number(connection, "PRAGMA data_version"));
  TAVRELO_ASSIGN_OR_RETURN(std::int64_t revision,
                           read_number(connection, "SELECT revision FROM library_revision WHERE id = 1"));
  const bool first_look = !data_version_.has_value();
  // The data version stays put for this connection's own commits: a counter moved by them alone
  // is the program's own change, which it has announced already.
  const bool others_committed = data_version_ != data_version;
  const bool moved = revision_ != revision;
  data_version_ = data_version;
  revision_ = revision;
  return !first_look && others_committed && moved;
}

}  // namespace tavrelo::database
