#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "utils/result.h"

namespace tavrelo::database {

struct ConnectionCloser {
  void operator()(sqlite3* handle) const;
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* handle) const;
};

using ConnectionHandle = std::unique_ptr<sqlite3, ConnectionCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// One prepared statement. Every failure carries SQLite's own error text.
class Statement {
 public:
  Statement(sqlite3* connection, StatementHandle handle);

  Status bind_text(int index, std::string_view text);
  Status bind_int64(int index, std::int64_t value);
  Status bind_null(int index);
  Status bind_double(int index, double value);
  Status bind_optional_text(int index, const std::optional<std::string>& text);
  Status bind_optional_int64(int index, std::optional<std::int64_t> value);

  // True while a row is available, false once the statement is done.
  Result<bool> step();
  // Steps to completion, ignoring any rows.
  Status run();
  // Makes the statement ready to run again with new bindings.
  void reset();

  bool column_is_null(int column) const;
  std::string column_text(int column) const;
  std::optional<std::string> column_optional_text(int column) const;
  std::int64_t column_int64(int column) const;
  double column_double(int column) const;
  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
  int column_type(int column) const;
  std::string column_name(int column) const;

 private:
  Error last_error() const;

  sqlite3* connection_;
  StatementHandle handle_;
};

// An open SQLite connection, closed when the object goes away.
class Connection {
 public:
  // Who keeps two threads from using the connection at once.
  enum class Serialisation {
    by_sqlite,  // SQLite locks its own mutex in every call
    by_caller,  // the owner's lock guards every use (and the statements made from it)
  };

  // Opens (creating when missing) the database file at `path`, through the registered VFS named
  // `vfs` when one is given.
  static Result<Connection> open(const std::string& path,
                                 Serialisation serialisation = Serialisation::by_sqlite,
                                 const char* vfs = nullptr);

  Status set_busy_timeout(std::chrono::milliseconds timeout);
  // Runs one or more statements separated by semicolons, in autocommit mode.
  Status execute(std::string_view sql);
  Result<Statement> prepare(std::string_view sql);
  // Rows changed by the most recent INSERT, UPDATE or DELETE.
  std::int64_t changes() const;
  std::string error_text() const;
  // False while a transaction is open; SQLite may close one itself after some failures.
  bool is_autocommit() const;
  sqlite3* handle() const { return handle_.get(); }

 private:
  explicit Connection(ConnectionHandle handle);

  ConnectionHandle handle_;
};

// When a transaction takes the write lock: at its first write, or at once (for a transaction that
// reads before it writes, so another writer in between cannot make its first write fail).
enum class TransactionLock { at_first_write, immediate };

// Runs `work` between BEGIN and COMMIT; any failure rolls back and is returned.
template <typename Work>
Status in_transaction(Connection& connection, Work&& work,
                      TransactionLock lock = TransactionLock::at_first_write) {
  TAVRELO_TRY(connection.execute(lock == TransactionLock::immediate ? "BEGIN IMMEDIATE" : "BEGIN"));
  Status outcome = work();
  if (outcome.ok()) outcome = connection.execute("COMMIT");
  if (!outcome.ok()) (void)connection.execute("ROLLBACK");
  return outcome;
}

// Runs `work` under a savepoint of the open transaction: a failure undoes only what `work` wrote
// and is returned.
template <typename Work>
Status in_savepoint(Connection& connection, Work&& work) {
  TAVRELO_TRY(connection.execute("SAVEPOINT work_item"));
  Status outcome = work();
  if (!outcome.ok()) (void)connection.execute("ROLLBACK TO work_item");
  Status released = connection.execute("RELEASE work_item");
  return outcome.ok() ? released : outcome;
}

}  // namespace tavrelo::database
