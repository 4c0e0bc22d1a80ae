#include <gtest/gtest.h>

#include "variable/datetime/datetime_test_support.h"
#include "variable/datetime/zone_lookup.h"

namespace tavrelo::variable::datetime {
namespace {

using namespace date::literals;
using namespace std::chrono_literals;
using testing::ScopedTimeZone;

Instant at(date::year_month_day day, std::chrono::seconds time_of_day) {
  return Instant{date::sys_days{day} + time_of_day};
}

// "wall-clock time, offset in seconds, abbreviation", or "none".
std::string describe(const std::optional<ZonedTime>& time) {
  if (!time) return "none";
  return date::format("%F %T", time->wall) + " " + std::to_string(time->offset.count()) + " " +
         time->abbreviation;
}

struct ZoneCase {
  const char* zone;
  Instant instant;
  const char* expected;
};

class NamedZoneTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(NamedZoneTest, ShowsTheZoneAtThatInstant) {
  EXPECT_EQ(describe(in_named_zone(GetParam().zone, GetParam().instant)), GetParam().expected);
}

const Instant kThursdayMorning = at(2026_y / 3 / 5, 7h + 5min);

INSTANTIATE_TEST_SUITE_P(
    NamesAndAbbreviations, NamedZoneTest,
    ::testing::Values(ZoneCase{"Asia/Jakarta", kThursdayMorning, "2026-03-05 14:05:00 25200 WIB"},
                      ZoneCase{"Asia/Makassar", kThursdayMorning, "2026-03-05 15:05:00 28800 WITA"},
                      ZoneCase{"Asia/Jayapura", kThursdayMorning, "2026-03-05 16:05:00 32400 WIT"},
                      ZoneCase{"Asia/Kolkata", kThursdayMorning, "2026-03-05 12:35:00 19800 IST"},
                      ZoneCase{"UTC", kThursdayMorning, "2026-03-05 07:05:00 0 UTC"},
                      ZoneCase{"GMT", kThursdayMorning, "2026-03-05 07:05:00 0 GMT"},
                      ZoneCase{"US/Eastern", kThursdayMorning, "2026-03-05 02:05:00 -18000 EST"},
                      // Where the database has no letters for a zone it writes the offset.
                      ZoneCase{"Asia/Ho_Chi_Minh", kThursdayMorning, "2026-03-05 14:05:00 25200 +07"},
                      ZoneCase{"Etc/GMT+5", kThursdayMorning, "2026-03-05 02:05:00 -18000 -05"},
                      // Names are exact and case-sensitive; the database's folder layout is no name.
                      ZoneCase{"asia/jakarta", kThursdayMorning, "none"},
                      ZoneCase{"Nowhere/City", kThursdayMorning, "none"},
                      ZoneCase{"", kThursdayMorning, "none"},
                      ZoneCase{"Asia/Jakarta ", kThursdayMorning, "none"},
                      ZoneCase{"posix/Asia/Jakarta", kThursdayMorning, "none"},
                      ZoneCase{"../zoneinfo/Asia/Jakarta", kThursdayMorning, "none"},
                      ZoneCase{"d|e", kThursdayMorning, "none"}));

INSTANTIATE_TEST_SUITE_P(
    DaylightSavingTransitions, NamedZoneTest,
    ::testing::Values(
        // New York springs forward at 07:00 UTC on 8 March 2026 and falls back at 06:00 UTC on 1 November.
        ZoneCase{"America/New_York", at(2026_y / 3 / 8, 6h + 59min + 59s), "2026-03-08 01:59:59 -18000 EST"},
        ZoneCase{"America/New_York", at(2026_y / 3 / 8, 7h), "2026-03-08 03:00:00 -14400 EDT"},
        ZoneCase{"America/New_York", at(2026_y / 11 / 1, 5h + 30min), "2026-11-01 01:30:00 -14400 EDT"},
        ZoneCase{"America/New_York", at(2026_y / 11 / 1, 6h + 30min), "2026-11-01 01:30:00 -18000 EST"},
        ZoneCase{"Europe/Berlin", at(2026_y / 3 / 29, 1h), "2026-03-29 03:00:00 7200 CEST"},
        ZoneCase{"Australia/Sydney", at(2026_y / 1 / 15, 0h), "2026-01-15 11:00:00 39600 AEDT"}));

TEST(LocalZoneTest, FollowsTzIncludingPosixRules) {
  const Instant instant = at(2026_y / 7 / 1, 12h);
  struct Case {
    const char* tz;
    const char* expected;
  };
  const Case cases[] = {{"Asia/Jakarta", "2026-07-01 19:00:00 25200 WIB"},
                        {"America/New_York", "2026-07-01 08:00:00 -14400 EDT"},
                        {"UTC", "2026-07-01 12:00:00 0 UTC"},
                        {"<+0330>-3:30", "2026-07-01 15:30:00 12600 +0330"}};
  for (const Case& c : cases) {
    const ScopedTimeZone zone(c.tz);
    EXPECT_EQ(describe(in_local_zone(instant)), c.expected) << c.tz;
  }
}

TEST(LocalZoneTest, ReachesTheEdgesOfTheSupportedYears) {
  const ScopedTimeZone zone("Asia/Jakarta");
  const ZonedTime far = in_local_zone(Instant{date::sys_days{date::year{32767} / 12 / 30}});
  EXPECT_EQ(date::format("%F %T", far.wall), "32767-12-30 07:00:00");
}

}  // namespace
}  // namespace tavrelo::variable::datetime
