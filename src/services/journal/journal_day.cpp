#include "services/journal/journal_day.h"

#include <ctime>

namespace tavrelo::journal {
namespace {

std::chrono::seconds local_utc_offset(Clock::WallTime now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace

JournalDay journal_day(dates::Date date, Clock::WallTime now) {
  const auto midnight_utc = std::chrono::sys_days(date);
  const auto start =
      std::chrono::time_point_cast<Clock::WallTime::duration>(midnight_utc - local_utc_offset(now));
  return JournalDay{date, dates::format_iso_date(date), start, start + std::chrono::hours(24)};
}

std::string journal_id_for(dates::Date date) {
  const auto midnight_utc = std::chrono::sys_days(date);
  return "manual_" +
         std::to_string(
             std::chrono::duration_cast<std::chrono::seconds>(midnight_utc.time_since_epoch()).count());
}

}  // namespace tavrelo::journal
