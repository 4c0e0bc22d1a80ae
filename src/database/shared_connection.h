#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "database/connection.h"
#include "utils/result.h"

namespace tavrelo::database {

inline constexpr std::string_view kDatabaseNotInitialized = "Database not initialized";

template <typename T>
struct IsResult : std::false_type {};
template <typename T>
struct IsResult<Result<T>> : std::true_type {};

// The one connection to the main database that the whole process works through: a plain
// (non-re-entrant) mutex around a slot that the storage initialisation fills once.
class SharedConnection {
 public:
  // Runs `work(Connection&)` under the lock; fails with "Database not initialized" when the slot
  // is empty. `work` returns a Result and must not call back into anything that takes this lock.
  template <typename Work>
  auto with_connection(Work&& work) -> std::invoke_result_t<Work, Connection&> {
    using Outcome = std::invoke_result_t<Work, Connection&>;
    static_assert(IsResult<Outcome>::value, "work must return a Result");
    std::lock_guard guard(mutex_);
    if (!connection_) return Outcome(Error(std::string(kDatabaseNotInitialized)));
    return work(*connection_);
  }

  // Puts the prepared connection into the slot, dropping any connection that was there.
  void publish(Connection connection);
  // Does not wait for the lock: a long transaction elsewhere never delays this answer.
  bool is_open() const { return open_.load(std::memory_order_acquire); }
  // Returns the slot to its empty start state; tests open many databases in one process.
  void clear();

 private:
  std::mutex mutex_;
  std::optional<Connection> connection_;
  std::atomic<bool> open_{false};
};

SharedConnection& shared_connection();

// The main database file's path as text, recorded once the database has been prepared; the
// usage-event writer opens its own connection to it.
std::optional<std::string> recorded_database_path();
void record_database_path(std::optional<std::string> path);

}  // namespace tavrelo::database
