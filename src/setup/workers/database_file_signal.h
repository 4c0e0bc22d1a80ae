#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>

#include "platform/file_watch.h"
#include "utils/clock.h"

// Tells the threads that look for database changes made elsewhere that the database's files
// changed on disk: any commit, by this process or another (`invoke`, a restore, a hand-run sqlite3),
// writes the database or its write-ahead log. They sleep while nothing is written instead of
// waking on a timer, which is most of what a hidden program would cost.
namespace tavrelo::setup {

class DatabaseFileSignal {
 public:
  explicit DatabaseFileSignal(const std::filesystem::path& database_path);
  ~DatabaseFileSignal();
  DatabaseFileSignal(const DatabaseFileSignal&) = delete;
  DatabaseFileSignal& operator=(const DatabaseFileSignal&) = delete;

  // Starts watching the database's folder; false when it cannot be watched, and then waiters keep
  // their polls.
  bool watch(platform::FileWatcher& watcher);
  bool watching() const;

  // Raised by every change of the database's files.
  std::uint64_t generation() const;
  // Waits until the generation has moved past `seen`, `timeout` has passed on `clock` or a stop is
  // requested; returns the generation then.
  std::uint64_t wait_past(Clock& clock, const std::stop_token& stop, std::uint64_t seen,
                          Clock::Duration timeout);

  // One change the watch reports: counts when it names the database or its journal, or when the
  // watch lost track (an error, lost events), since a change may hide behind those.
  void notice(const platform::FileChange& change);

 private:
  bool concerns_database(const platform::FileChange& change) const;
  void raise();

  const std::filesystem::path database_path_;
  const std::filesystem::path journal_path_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t generation_ = 0;
  // Last: destroyed first, so its thread has stopped calling `notice` before the rest goes.
  std::unique_ptr<platform::FileWatch> watch_;
};

// Sleeps `soonest`, then on until the database's files change past `seen` (a generation taken
// before the caller's last look, so a commit during that look counts) or `latest` has passed since
// the start. Without a watch (`signal` null or not watching) the first sleep alone. Updates `seen`;
// false once a stop is requested.
bool sleep_until_database_change(DatabaseFileSignal* signal, Clock& clock, const std::stop_token& stop,
                                 std::uint64_t& seen, Clock::Duration soonest, Clock::Duration latest);

}  // namespace tavrelo::setup
