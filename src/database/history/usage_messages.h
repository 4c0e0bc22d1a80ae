#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/history/bounded_queue.h"

namespace tavrelo::database {

inline constexpr std::size_t kUsageQueueCapacity = 256;
inline constexpr std::size_t kUsageBatchLimit = 50;

// The expanded snippet's new `last_used_at`.
struct LastUsedUpdate {
  std::string uuid;
  std::string last_used_at;
};

// One row of `usage_events`.
struct UsageEvent {
  std::string snippet_uuid;
  std::string snippet_keyword;
  std::string snippet_name;
  std::string triggered_at;
  std::int32_t snippet_char_count = 0;
};

using LastUsedQueue = BoundedQueue<LastUsedUpdate>;
using UsageEventQueue = BoundedQueue<UsageEvent>;

// Unicode scalar values in UTF-8 text (the expansion's character count): every byte that does
// not continue a sequence starts one.
std::int32_t count_unicode_scalars(std::string_view text);

}  // namespace tavrelo::database
