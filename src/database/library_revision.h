#pragma once

#include <cstdint>
#include <optional>

#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::database {

// A counter that triggers raise on every change to the snippet library (snippets and groups),
// whoever writes it: another `tavrelo` process (`invoke`), a restore, a hand-run sqlite3. Usage
// stamps and embedding vectors leave it alone, so an expansion or the embedding worker does not
// count as a library change.
Status ensure_library_revision(Connection& connection);

// Tells the owner of one connection whether another connection changed the library since its last
// look: the counter moved and SQLite's data version (which moves only for other connections'
// commits) moved with it. Two one-row reads. The first look records where things stand and says
// no; a change by the owner's own connection says no too.
class LibraryChangeProbe {
 public:
  Result<bool> changed(Connection& connection);

 private:
  std::optional<std::int64_t> data_version_;
  std::optional<std::int64_t> revision_;
};

}  // namespace tavrelo::database
