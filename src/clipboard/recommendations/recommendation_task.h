#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "utils/clock.h"
#include "utils/result.h"

// The periodic recommendation analysis: every 15 minutes, the first time 15 minutes after start.
namespace tavrelo::clipboard::recommendations {

inline constexpr const char* kRecommendationThreadName = "recommendations";
inline constexpr Clock::Duration kAnalysisPeriod = std::chrono::seconds(900);
inline constexpr std::string_view kRecommendationsEnabledPreference = "recommendations_enabled";

// On unless a stored value is something other than "true".
bool recommendations_enabled();

// Runs `pass` at every kAnalysisPeriod after `started` on `clock` while the analysis is enabled,
// until a stop is requested. A failed pass is logged and the next period comes as usual. The
// periods count from `started`, taken by the starter, not from whenever the thread got going.
void run_recommendation_loop(Clock& clock, const std::stop_token& stop, Clock::SteadyTime started,
                             const std::function<Status()>& pass);

// The supervised thread running the loop with the real pass; none when it could not be started.
// Its owner stops and joins it.
std::optional<std::jthread> start_recommendation_task(std::shared_ptr<Clock> clock = process_clock_handle());

}  // namespace tavrelo::clipboard::recommendations
