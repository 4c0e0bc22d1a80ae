#pragma once

#include <cstdint>

#include "services/assistant_chat/hub_sources.h"
#include "utils/result.h"

namespace tavrelo::assistant_chat {

struct HubMetrics {
  std::int64_t total_expansions = 0;
  std::int64_t active_days = 0;
  std::uint32_t current_streak = 0;
  std::uint32_t current_xp = 0;
  std::uint32_t longest_streak = 0;  // shown by the assistant's statistics answer
  std::int64_t time_saved_minutes = 0;  // 30 s per expansion
};

// Each figure reads 0 when its query fails; the whole fails only before storage initialisation.
Result<HubMetrics> load_hub_metrics(const HubSources& sources);

}  // namespace tavrelo::assistant_chat
