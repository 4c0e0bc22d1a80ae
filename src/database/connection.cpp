#include "database/connection.h"

#include <limits>

namespace tavrelo::database {

void ConnectionCloser::operator()(sqlite3* handle) const {
  sqlite3_close_v2(handle);
}

void StatementFinalizer::operator()(sqlite3_stmt* handle) const {
  sqlite3_finalize(handle);
}

namespace {

int byte_length(std::string_view text) {
  // SQLite takes an int length; texts past 2 GiB are refused by SQLite's own limit anyway.
  return text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(text.size());
}

}  // namespace

Statement::Statement(sqlite3* connection, StatementHandle handle)
    : connection_(connection), handle_(std::move(handle)) {}

Error Statement::last_error() const {
  return Error(sqlite3_errmsg(connection_));
}

Status Statement::bind_text(int index, std::string_view text) {
  if (sqlite3_bind_text(handle_.get(), index, text.data(), byte_length(text), SQLITE_TRANSIENT) != SQLITE_OK)
    return last_error();
  return {};
}

Status Statement::bind_int64(int index, std::int64_t value) {
  if (sqlite3_bind_int64(handle_.get(), index, value) != SQLITE_OK) return last_error();
  return {};
}

Status Statement::bind_null(int index) {
  if (sqlite3_bind_null(handle_.get(), index) != SQLITE_OK) return last_error();
  return {};
}

Status Statement::bind_double(int index, double value) {
  if (sqlite3_bind_double(handle_.get(), index, value) != SQLITE_OK) return last_error();
  return {};
}

Status Statement::bind_optional_text(int index, const std::optional<std::string>& text) {
  return text ? bind_text(index, *text) : bind_null(index);
}

Status Statement::bind_optional_int64(int index, std::optional<std::int64_t> value) {
  return value ? bind_int64(index, *value) : bind_null(index);
}

Result<bool> Statement::step() {
  switch (sqlite3_step(handle_.get())) {
    case SQLITE_ROW:
      return true;
    case SQLITE_DONE:
      return false;
    default:
      return last_error();
  }
}

Status Statement::run() {
  for (;;) {
    TAVRELO_ASSIGN_OR_RETURN(bool has_row, step());
    if (!has_row) return {};
  }
}

void Statement::reset() {
  sqlite3_reset(handle_.get());
  sqlite3_clear_bindings(handle_.get());
}

bool Statement::column_is_null(int column) const {
  return sqlite3_column_type(handle_.get(), column) == SQLITE_NULL;
}

std::string Statement::column_text(int column) const {
  const auto* text = sqlite3_column_text(handle_.get(), column);
  if (text == nullptr) return {};
  const int length = sqlite3_column_bytes(handle_.get(), column);
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
}

std::optional<std::string> Statement::column_optional_text(int column) const {
  // Asking for the text first saves a type query on every non-NULL value (list reads call this
  // for each column of thousands of rows); only a null pointer needs the type to tell NULL apart.
  const auto* text = sqlite3_column_text(handle_.get(), column);
  if (text == nullptr) {
    if (sqlite3_column_type(handle_.get(), column) == SQLITE_NULL) return std::nullopt;
    return std::string();
  }
  const int length = sqlite3_column_bytes(handle_.get(), column);
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
}

std::int64_t Statement::column_int64(int column) const {
  return sqlite3_column_int64(handle_.get(), column);
}

double Statement::column_double(int column) const {
  return sqlite3_column_double(handle_.get(), column);
}

int Statement::column_type(int column) const {
  return sqlite3_column_type(handle_.get(), column);
}

std::string Statement::column_name(int column) const {
  const char* name = sqlite3_column_name(handle_.get(), column);
  return name ? name : "";
}

Connection::Connection(ConnectionHandle handle) : handle_(std::move(handle)) {}

Result<Connection> Connection::open(const std::string& path, Serialisation serialisation, const char* vfs) {
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                    (serialisation == Serialisation::by_sqlite ? SQLITE_OPEN_FULLMUTEX : SQLITE_OPEN_NOMUTEX);
  const int code = sqlite3_open_v2(path.c_str(), &raw, flags, vfs);
  ConnectionHandle handle(raw);
  if (code != SQLITE_OK) {
    return Error(handle ? sqlite3_errmsg(handle.get()) : sqlite3_errstr(code));
  }
  sqlite3_extended_result_codes(handle.get(), 1);
  // Declared foreign keys hold on every connection the program opens: a task naming a project or
  // parent that does not exist is refused ("FOREIGN KEY constraint failed").
  if (sqlite3_exec(handle.get(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK)
    return Error(sqlite3_errmsg(handle.get()));
  return Connection(std::move(handle));
}

Status Connection::set_busy_timeout(std::chrono::milliseconds timeout) {
  if (sqlite3_busy_timeout(handle_.get(), static_cast<int>(timeout.count())) != SQLITE_OK)
    return Error(error_text());
  return {};
}

Status Connection::execute(std::string_view sql) {
  // sqlite3_exec needs a terminated text.
  const std::string script(sql);
  char* message = nullptr;
  const int code = sqlite3_exec(handle_.get(), script.c_str(), nullptr, nullptr, &message);
  if (code == SQLITE_OK) return {};
  std::string text = message ? message : sqlite3_errstr(code);
  sqlite3_free(message);
  return Error(std::move(text));
}

Result<Statement> Connection::prepare(std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(handle_.get(), sql.data(), byte_length(sql), &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return Error(error_text());
  }
  return Statement(handle_.get(), StatementHandle(raw));
}

std::int64_t Connection::changes() const {
  return sqlite3_changes64(handle_.get());
}

bool Connection::is_autocommit() const {
  return sqlite3_get_autocommit(handle_.get()) != 0;
}

std::string Connection::error_text() const {
  return sqlite3_errmsg(handle_.get());
}

}  // namespace tavrelo::database
