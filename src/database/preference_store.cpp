#include "database/preference_store.h"

#include "database/secret_preferences.h"
#include "database/shared_connection.h"

namespace tavrelo::database {

namespace {

constexpr std::string_view kSelectValue = "SELECT value FROM preferences WHERE key = ?1";
constexpr std::string_view kUpsertValue = "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)";

Result<PreferenceValue> select_stored_value(Connection& connection, std::string_view key) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kSelectValue));
  TAVRELO_TRY(statement.bind_text(1, key));
  TAVRELO_ASSIGN_OR_RETURN(bool has_row, statement.step());
  if (!has_row) return PreferenceValue{};
  return PreferenceValue(statement.column_text(0));
}

Status upsert_stored_value(Statement& statement, std::string_view key, std::string_view value) {
  TAVRELO_TRY(statement.bind_text(1, key));
  TAVRELO_TRY(statement.bind_text(2, value));
  return statement.run();
}

// The plain value of a stored text: protected secrets are opened when a protector exists.
Result<PreferenceValue> open_stored_value(std::string_view key, PreferenceValue stored) {
  if (!stored || !is_store_protected_preference(key) || !is_protected_text(*stored)) return stored;
  auto protector = secret_protector();
  if (!protector) return stored;
  auto plain = protector->unprotect(*stored);
  if (!plain) return Error(std::string(kSecretUnreadable));
  return PreferenceValue(std::move(*plain));
}

// The text to store for a value given in plain. An empty text holds no secret and stays empty,
// so readers can still tell "not set".
Result<std::string> stored_form(std::string_view key, std::string_view value) {
  if (value.empty() || !is_store_protected_preference(key)) return std::string(value);
  auto protector = secret_protector();
  if (!protector) return std::string(value);
  auto protected_text = protector->protect(value);
  if (!protected_text) return Error(std::string(kSecretUnprotectable));
  return std::move(*protected_text);
}

// A restored value: secrets from older backups may still be plain and get protected now.
Result<std::string> restored_form(std::string_view key, std::string_view value) {
  if (is_protected_text(value)) return std::string(value);
  return stored_form(key, value);
}

}  // namespace

Result<PreferenceValue> read_preference(Connection& connection, std::string_view key) {
  TAVRELO_ASSIGN_OR_RETURN(PreferenceValue stored, select_stored_value(connection, key));
  return open_stored_value(key, std::move(stored));
}

Status write_preference(Connection& connection, std::string_view key, std::string_view value) {
  TAVRELO_ASSIGN_OR_RETURN(std::string stored, stored_form(key, value));
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kUpsertValue));
  return upsert_stored_value(statement, key, stored);
}

Result<PreferenceValue> read_preference(std::string_view key) {
  return shared_connection().with_connection(
      [key](Connection& connection) { return read_preference(connection, key); });
}

Result<PreferenceValue> fetch_preference(std::string_view key) {
  return shared_connection().with_connection([key](Connection& connection) -> Result<PreferenceValue> {
    return read_preference(connection, key).value_or(PreferenceValue{});
  });
}

PreferenceValue preference_or_none(std::string_view key) {
  Result<PreferenceValue> value = fetch_preference(key);
  return value ? *value : std::nullopt;
}

Result<PreferenceValue> read_stored_preference(std::string_view key) {
  return shared_connection().with_connection(
      [key](Connection& connection) { return select_stored_value(connection, key); });
}

Status write_preference(std::string_view key, std::string_view value) {
  return shared_connection().with_connection(
      [key, value](Connection& connection) { return write_preference(connection, key, value); });
}

Status delete_preference(std::string_view key) {
  return shared_connection().with_connection([key](Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare("DELETE FROM preferences WHERE key = ?1"));
    TAVRELO_TRY(statement.bind_text(1, key));
    return statement.run();
  });
}

Status restore_preferences(const std::vector<PreferencePair>& pairs) {
  return shared_connection().with_connection([&pairs](Connection& connection) {
    return in_transaction(connection, [&]() { return restore_preferences(connection, pairs); });
  });
}

Status restore_preferences(Connection& connection, const std::vector<PreferencePair>& pairs) {
  TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare(kUpsertValue));
  for (const auto& [key, value] : pairs) {
    TAVRELO_ASSIGN_OR_RETURN(std::string stored, restored_form(key, value));
    TAVRELO_TRY(upsert_stored_value(statement, key, stored));
    statement.reset();
  }
  return {};
}

}  // namespace tavrelo::database
