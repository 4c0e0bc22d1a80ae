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

// Tells the owner of one connection whether the library changed since its last look. Cheap when
// nothing happened: SQLite's data version only moves when another connection committed, and only
// then is the counter read. The first look records where things stand and says no.
class LibraryChangeProbe {
 public:
  Result<bool> changed(Connection& connection);

 private:
  std::optional<std::int64_t> data_version_;
  std::optional<std::int64_t> revision_;
};

}  // namespace tavrelo::database
