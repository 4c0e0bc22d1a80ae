#include "clipboard/recommendations/recommendation_task.h"

#include "clipboard/recommendations/analysis_pass.h"
#include "database/preference_store.h"
#include "utils/log.h"
#include "utils/threads/supervised_thread.h"

namespace tavrelo::clipboard::recommendations {

namespace {

constexpr std::string_view kRecommendationTaskLogTarget = "tavrelo_lib::clipboard::clustering";

}  // namespace

bool recommendations_enabled() {
  const auto stored = database::fetch_preference(kRecommendationsEnabledPreference);
  return !(stored.ok() && stored->has_value() && **stored != "true");
}

void run_recommendation_loop(Clock& clock, const std::stop_token& stop, Clock::SteadyTime started,
                             const std::function<Status()>& pass) {
  for (auto next = started + kAnalysisPeriod; sleep_until_unless_stopped(clock, stop, next);
       next += kAnalysisPeriod) {
    if (!recommendations_enabled()) continue;
    if (auto outcome = pass(); !outcome)
      log::error(kRecommendationTaskLogTarget,
                 "[RECOMMENDATIONS] analysis pass failed: " + outcome.error_text());
  }
}

std::optional<std::jthread> start_recommendation_task(std::shared_ptr<Clock> clock) {
  const auto started = clock->steady_now();
  return spawn_supervised(
      kRecommendationThreadName, [clock = std::move(clock), started](const std::stop_token& stop) {
        run_recommendation_loop(*clock, stop, started, [] { return run_recommendation_analysis(); });
      });
}

}  // namespace tavrelo::clipboard::recommendations
