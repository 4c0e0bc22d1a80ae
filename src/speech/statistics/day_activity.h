#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "utils/clock.h"
#include "utils/json_record.h"

// Activity by local calendar day, shared by the speech and read-aloud statistics: streaks, the
// year-long heat map and the duration texts.
namespace tavrelo::speech {

using Date = std::chrono::year_month_day;

inline constexpr std::int64_t kDayMillis = 86'400'000;

struct SpeechHeatmapDay {
  std::string date;  // "%Y-%m-%d"
  std::int64_t word_count = 0;
  std::int64_t session_count = 0;
  std::int64_t duration_seconds = 0;
  std::int64_t level = 0;  // 0 to 4, by the day's words against the busiest day ever
};

struct DayTally {
  std::int64_t words = 0;
  std::int64_t sessions = 0;
  std::int64_t duration_ms = 0;
};

// Every day with at least one entry, by its "%Y-%m-%d" key.
using DayActivity = std::map<std::string, DayTally>;

struct SpeechStreaks {
  std::int64_t current = 0;  // the run ending today, else yesterday, else 0
  std::int64_t longest = 0;
};

// The local calendar day of a moment in Unix milliseconds (the UTC day when the local zone cannot
// convert it); none for a moment no calendar holds.
std::optional<std::string> day_key_of(std::int64_t unix_millis);
// Tallies entries by local day. Rows come in time order, so the bounds of the last day found are
// kept and a row inside them needs no conversion of its own.
class DayActivityBuilder {
 public:
  // One entry of that moment; a moment without a day is left out.
  void add(std::int64_t unix_millis, std::int64_t words, std::int64_t duration_ms);
  DayActivity take() { return std::move(activity_); }

 private:
  struct CurrentDay {
    std::int64_t start_seconds;  // the local midnights around it
    std::int64_t end_seconds;
    DayTally* tally;
  };
  DayTally* tally_for(std::int64_t unix_millis);

  DayActivity activity_;
  std::optional<CurrentDay> current_;
};

Date local_date_of(Clock::WallTime now);
std::string format_day_key(Date date);

SpeechStreaks speech_streaks(const DayActivity& activity, Date today);
// The 365 days ending today, oldest first.
std::vector<SpeechHeatmapDay> speech_heatmap(const DayActivity& activity, Date today);

// The day figures both statistics share: active days, streaks (left as they are without a day) and the
// heatmap.
template <typename Statistics>
void fill_day_figures(Statistics& statistics, const DayActivity& activity, Date today) {
  statistics.active_days = static_cast<std::int64_t>(activity.size());
  if (!activity.empty()) {
    const SpeechStreaks streaks = speech_streaks(activity, today);
    statistics.current_streak = streaks.current;
    statistics.longest_streak = streaks.longest;
  }
  statistics.heatmap_data = speech_heatmap(activity, today);
}

// "2h 5m" from an hour, "12m" from a minute, "45s" from a second, else "0m".
std::string duration_text(std::int64_t duration_ms);

// Half away from zero, to one decimal.
double round_to_tenth(double value);

}  // namespace tavrelo::speech

namespace tavrelo::json {

template <>
struct RecordTraits<speech::SpeechHeatmapDay> {
  using R = speech::SpeechHeatmapDay;
  static constexpr std::string_view name = "SpeechHeatmapDay";
  static auto fields() {
    return std::make_tuple(field("date", &R::date), field("word_count", &R::word_count),
                           field("session_count", &R::session_count),
                           field("duration_seconds", &R::duration_seconds), field("level", &R::level));
  }
};

}  // namespace tavrelo::json
