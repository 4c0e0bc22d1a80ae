#include "database/shared_connection.h"

#include "utils/threads/guarded_value.h"

namespace tavrelo::database {

void SharedConnection::publish(Connection connection) {
  std::lock_guard guard(mutex_);
  connection_.emplace(std::move(connection));
  open_.store(true, std::memory_order_release);
}

void SharedConnection::clear() {
  std::lock_guard guard(mutex_);
  open_.store(false, std::memory_order_release);
  connection_.reset();
}

SharedConnection& shared_connection() {
  static SharedConnection instance;
  return instance;
}

namespace {

GuardedValue<std::optional<std::string>>& database_path_slot() {
  static GuardedValue<std::optional<std::string>> slot;
  return slot;
}

}  // namespace

std::optional<std::string> recorded_database_path() {
  return database_path_slot().get();
}

void record_database_path(std::optional<std::string> path) {
  database_path_slot().set(std::move(path));
}

}  // namespace tavrelo::database
