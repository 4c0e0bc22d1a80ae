#include "activity/dashboard/day_window.h"

#include <ctime>
#include <set>

namespace tavrelo::activity {
namespace {

using std::chrono::hours;
using std::chrono::seconds;
using std::chrono::sys_seconds;

long local_offset_seconds(sys_seconds instant) {
  const std::time_t time = instant.time_since_epoch().count();
  std::tm local{};
  localtime_r(&time, &local);
  return local.tm_gmtoff;
}

bool is_local_midnight_of(sys_seconds instant, dates::Date day) {
  const std::time_t time = instant.time_since_epoch().count();
  std::tm calendar{};
  localtime_r(&time, &calendar);
  return calendar.tm_hour == 0 && calendar.tm_min == 0 && calendar.tm_sec == 0 &&
         dates::Date{std::chrono::year{calendar.tm_year + 1900},
                     std::chrono::month{static_cast<unsigned>(calendar.tm_mon + 1)},
                     std::chrono::day{static_cast<unsigned>(calendar.tm_mday)}} == day;
}

}  // namespace

std::optional<DayWindow> local_day_window(dates::Date day) {
  // Every offset the zone uses within a day of the UTC midnight is tried; the instants that read as
  // local midnight of `day` are the candidates.
  const sys_seconds utc_midnight{std::chrono::sys_days{day}};
  std::set<sys_seconds> midnights;
  for (int hour = -26; hour <= 26; ++hour) {
    const auto candidate = utc_midnight - seconds{local_offset_seconds(utc_midnight + hours{hour})};
    if (is_local_midnight_of(candidate, day)) midnights.insert(candidate);
  }
  if (midnights.size() != 1) return std::nullopt;
  const Clock::WallTime start = *midnights.begin();
  return DayWindow{start, start + hours{24}};
}

}  // namespace tavrelo::activity
