#include "speech/statistics/day_activity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <set>

namespace tavrelo::speech {

namespace {

constexpr int kHeatmapDays = 365;

std::optional<Date> parse_day_key(const std::string& key) {
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  char end = '\0';
  if (std::sscanf(key.c_str(), "%d-%u-%u%c", &year, &month, &day, &end) != 3) return std::nullopt;
  const Date date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  if (!date.ok()) return std::nullopt;
  return date;
}

Date add_days(Date date, int days) {
  return Date{std::chrono::sys_days{date} + std::chrono::days{days}};
}

std::int64_t heat_level(std::int64_t words, std::int64_t scale) {
  if (words == 0) return 0;
  const double ratio = static_cast<double>(words) / static_cast<double>(scale);
  if (ratio < 0.25) return 1;
  if (ratio < 0.5) return 2;
  if (ratio < 0.75) return 3;
  return 4;
}

}  // namespace

std::string format_day_key(Date date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

namespace {

std::int64_t floor_seconds(std::int64_t unix_millis) {
  return unix_millis / 1000 - (unix_millis % 1000 < 0 ? 1 : 0);
}

std::optional<Date> calendar_date(const std::tm& calendar) {
  const Date date{std::chrono::year{calendar.tm_year + 1900},
                  std::chrono::month{static_cast<unsigned>(calendar.tm_mon + 1)},
                  std::chrono::day{static_cast<unsigned>(calendar.tm_mday)}};
  if (!date.ok()) return std::nullopt;
  return date;
}

// The local day of a moment, or its UTC day, with whether it is local.
std::optional<std::pair<std::tm, bool>> calendar_of(std::int64_t seconds) {
  const auto moment = static_cast<std::time_t>(seconds);
  std::tm calendar{};
  if (localtime_r(&moment, &calendar) != nullptr) return std::pair{calendar, true};
  if (gmtime_r(&moment, &calendar) != nullptr) return std::pair{calendar, false};
  return std::nullopt;
}

// The local midnight that begins the day `days_after` days after the calendar's day; none when
// the zone cannot say.
std::optional<std::int64_t> local_midnight(const std::tm& calendar, int days_after) {
  std::tm midnight{};
  midnight.tm_year = calendar.tm_year;
  midnight.tm_mon = calendar.tm_mon;
  midnight.tm_mday = calendar.tm_mday + days_after;
  midnight.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&midnight);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<std::int64_t>(seconds);
}

}  // namespace

std::optional<std::string> day_key_of(std::int64_t unix_millis) {
  const auto calendar = calendar_of(floor_seconds(unix_millis));
  if (!calendar) return std::nullopt;
  const std::optional<Date> date = calendar_date(calendar->first);
  if (!date) return std::nullopt;
  return format_day_key(*date);
}

DayTally* DayActivityBuilder::tally_for(std::int64_t unix_millis) {
  const std::int64_t seconds = floor_seconds(unix_millis);
  if (current_ && seconds >= current_->start_seconds && seconds < current_->end_seconds)
    return current_->tally;
  current_.reset();
  const auto calendar = calendar_of(seconds);
  if (!calendar) return nullptr;
  const std::optional<Date> date = calendar_date(calendar->first);
  if (!date) return nullptr;
  DayTally* tally = &activity_[format_day_key(*date)];
  if (calendar->second) {
    const auto start = local_midnight(calendar->first, 0);
    const auto end = local_midnight(calendar->first, 1);
    if (start && end && *start <= seconds && seconds < *end) current_ = CurrentDay{*start, *end, tally};
  }
  return tally;
}

void DayActivityBuilder::add(std::int64_t unix_millis, std::int64_t words, std::int64_t duration_ms) {
  DayTally* tally = tally_for(unix_millis);
  if (tally == nullptr) return;
  tally->words += words;
  tally->sessions += 1;
  tally->duration_ms += duration_ms;
}

Date local_date_of(Clock::WallTime now) {
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  if (std::optional<std::string> key = day_key_of(millis))
    if (std::optional<Date> date = parse_day_key(*key)) return *date;
  return Date{std::chrono::floor<std::chrono::days>(now)};
}

SpeechStreaks speech_streaks(const DayActivity& activity, Date today) {
  SpeechStreaks streaks;
  std::set<Date> days;
  for (const auto& [key, tally] : activity)
    if (std::optional<Date> date = parse_day_key(key)) days.insert(*date);
  std::int64_t run = 0;
  std::optional<Date> previous;
  for (const Date& day : days) {
    run = previous && add_days(*previous, 1) == day ? run + 1 : 1;
    streaks.longest = std::max(streaks.longest, run);
    previous = day;
  }
  Date day = today;
  if (!days.contains(day)) day = add_days(today, -1);
  while (days.contains(day)) {
    ++streaks.current;
    day = add_days(day, -1);
  }
  return streaks;
}

std::vector<SpeechHeatmapDay> speech_heatmap(const DayActivity& activity, Date today) {
  std::int64_t scale = 1;
  for (const auto& [key, tally] : activity) scale = std::max(scale, tally.words);
  std::vector<SpeechHeatmapDay> heatmap;
  heatmap.reserve(kHeatmapDays);
  for (int back = kHeatmapDays - 1; back >= 0; --back) {
    SpeechHeatmapDay day{.date = format_day_key(add_days(today, -back))};
    if (const auto found = activity.find(day.date); found != activity.end()) {
      day.word_count = found->second.words;
      day.session_count = found->second.sessions;
      day.duration_seconds = found->second.duration_ms / 1000;
      day.level = heat_level(day.word_count, scale);
    }
    heatmap.push_back(std::move(day));
  }
  return heatmap;
}

std::string duration_text(std::int64_t duration_ms) {
  const std::int64_t seconds = duration_ms / 1000;
  if (duration_ms >= 3'600'000)
    return std::to_string(duration_ms / 3'600'000) + "h " + std::to_string((seconds % 3600) / 60) + "m";
  if (seconds >= 60) return std::to_string(seconds / 60) + "m";
  if (duration_ms >= 1000) return std::to_string(seconds) + "s";
  return "0m";
}

double round_to_tenth(double value) {
  return std::round(value * 10.0) / 10.0;
}

}  // namespace tavrelo::speech
