#include "database/shared_connection.h"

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

struct DatabasePathSlot {
  std::mutex mutex;
  std::optional<std::string> path;
};

DatabasePathSlot& database_path_slot() {
  static DatabasePathSlot slot;
  return slot;
}

}  // namespace

std::optional<std::string> recorded_database_path() {
  auto& slot = database_path_slot();
  std::lock_guard guard(slot.mutex);
  return slot.path;
}

void record_database_path(std::optional<std::string> path) {
  auto& slot = database_path_slot();
  std::lock_guard guard(slot.mutex);
  slot.path = std::move(path);
}

}  // namespace tavrelo::database
