#include "services/tasks/today_cache.h"

#include <chrono>
#include <mutex>

namespace tavrelo::tasks {

namespace {

constexpr std::chrono::seconds kFreshFor{300};

}  // namespace

TodayTaskCache::Lookup TodayTaskCache::lookup(Clock::SteadyTime now) const {
  std::shared_lock lock(mutex_);
  Lookup found;
  found.generation = generation_;
  if (entry_ && std::chrono::duration_cast<std::chrono::seconds>(now - entry_->stored_at) < kFreshFor)
    found.fresh = entry_->list;
  return found;
}

void TodayTaskCache::store(std::uint64_t generation, Clock::SteadyTime now, std::vector<TaskListItem> list) {
  std::unique_lock lock(mutex_);
  if (generation != generation_) return;
  entry_ = Entry{now, std::move(list)};
}

void TodayTaskCache::invalidate() {
  std::unique_lock lock(mutex_);
  ++generation_;
  entry_.reset();
}

TodayTaskCache& today_task_cache() {
  static TodayTaskCache cache;
  return cache;
}

void invalidate_tasks_cache() {
  today_task_cache().invalidate();
}

}  // namespace tavrelo::tasks
