#include "setup/workers/database_file_signal.h"

#include <algorithm>

#include "utils/threads/supervised_thread.h"

namespace tavrelo::setup {

// The watch names paths below the folder it was given, which is the database's own folder made
// absolute here.
DatabaseFileSignal::DatabaseFileSignal(const std::filesystem::path& database_path)
    : database_path_(std::filesystem::absolute(database_path).lexically_normal()),
      journal_path_(database_path_.string() + "-wal") {}

DatabaseFileSignal::~DatabaseFileSignal() = default;

bool DatabaseFileSignal::watch(platform::FileWatcher& watcher) {
  auto watch =
      watcher.watch(database_path_.parent_path(), [this](platform::FileChange change) { notice(change); });
  if (!watch) return false;
  std::lock_guard lock(mutex_);
  watch_ = std::move(*watch);
  return true;
}

bool DatabaseFileSignal::watching() const {
  std::lock_guard lock(mutex_);
  return watch_ != nullptr;
}

std::uint64_t DatabaseFileSignal::generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

std::uint64_t DatabaseFileSignal::wait_past(Clock& clock, const std::stop_token& stop, std::uint64_t seen,
                                            Clock::Duration timeout) {
  const std::stop_callback wake(stop, [this] {
    const std::lock_guard lock(mutex_);
    changed_.notify_all();
  });
  std::unique_lock lock(mutex_);
  clock.wait_for(lock, changed_, timeout, [&] { return generation_ != seen || stop.stop_requested(); });
  return generation_;
}

void DatabaseFileSignal::notice(const platform::FileChange& change) {
  if (change.is_error() || concerns_database(change)) raise();
}

bool DatabaseFileSignal::concerns_database(const platform::FileChange& change) const {
  if (change.kind == platform::FileChangeKind::access) return false;
  // Lost events come as a change of the watched folder itself.
  const std::filesystem::path folder = database_path_.parent_path();
  return std::any_of(change.paths.begin(), change.paths.end(), [&](const std::filesystem::path& path) {
    return path == database_path_ || path == journal_path_ || path == folder;
  });
}

void DatabaseFileSignal::raise() {
  {
    std::lock_guard lock(mutex_);
    ++generation_;
  }
  changed_.notify_all();
}

bool sleep_until_database_change(DatabaseFileSignal* signal, Clock& clock, const std::stop_token& stop,
                                 std::uint64_t& seen, Clock::Duration soonest, Clock::Duration latest) {
  if (!sleep_unless_stopped(clock, stop, soonest)) return false;
  if (signal == nullptr || !signal->watching()) return true;
  seen = signal->wait_past(clock, stop, seen, latest - soonest);
  return !stop.stop_requested();
}

}  // namespace tavrelo::setup
