#pragma once

#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "services/tasks/store/task_records.h"
#include "utils/clock.h"

namespace tavrelo::tasks {

// Today's task list, answered from memory for 300 s after each database read. Every task change
// empties it. A list whose read began before an invalidation is not kept, so a change is never
// hidden behind a list read just before it.
class TodayTaskCache {
 public:
  struct Lookup {
    std::optional<std::vector<TaskListItem>> fresh;  // a copy, while younger than 300 whole seconds
    std::uint64_t generation = 0;                    // give it back to `store` after the read
  };

  Lookup lookup(Clock::SteadyTime now) const;
  // Keeps the list (stored at `now`) unless an invalidation came after the lookup's generation.
  void store(std::uint64_t generation, Clock::SteadyTime now, std::vector<TaskListItem> list);
  void invalidate();

 private:
  struct Entry {
    Clock::SteadyTime stored_at;
    std::vector<TaskListItem> list;
  };

  mutable std::shared_mutex mutex_;
  std::optional<Entry> entry_;
  std::uint64_t generation_ = 0;
};

TodayTaskCache& today_task_cache();

// Empties the process-wide cache; never fails.
void invalidate_tasks_cache();

}  // namespace tavrelo::tasks
