#include "utils/rfc3339.h"

#include <gtest/gtest.h>

#include "support/scoped_time_zone.h"

namespace tavrelo {
namespace {

using namespace std::chrono;

const Clock::WallTime kNewYear2026{seconds{1'767'225'600}};

TEST(Rfc3339, FormatsWithNumericOffsetAndTheShortestExactFraction) {
  const std::pair<Clock::WallTime, const char*> cases[] = {
      {kNewYear2026, "2026-01-01T00:00:00+00:00"},
      {kNewYear2026 + milliseconds(120), "2026-01-01T00:00:00.120+00:00"},
      {kNewYear2026 + microseconds(123'456), "2026-01-01T00:00:00.123456+00:00"},
      {kNewYear2026 + microseconds(1), "2026-01-01T00:00:00.000001+00:00"},
      {kNewYear2026 + nanoseconds(1), "2026-01-01T00:00:00.000000001+00:00"},
      {kNewYear2026 + hours(24 * 59) + minutes(61) + seconds(59), "2026-03-01T01:01:59+00:00"},
      {Clock::WallTime{} - seconds(1), "1969-12-31T23:59:59+00:00"},
  };
  for (const auto& [time, text] : cases) EXPECT_EQ(format_rfc3339(time), text);
}

TEST(Rfc3339, FormatsFixedFractionsAndZulu) {
  const auto time = kNewYear2026 + nanoseconds(1);
  EXPECT_EQ(format_rfc3339(time, SecondFraction::Millis, UtcOffset::Zulu), "2026-01-01T00:00:00.000Z");
  EXPECT_EQ(format_rfc3339(time, SecondFraction::Nanos), "2026-01-01T00:00:00.000000001+00:00");
  EXPECT_EQ(format_rfc3339(time, SecondFraction::None), "2026-01-01T00:00:00+00:00");
}

TEST(Rfc3339, LocalFormWritesTheZoneOffsetNeverZulu) {
  struct Case {
    const char* zone;  // POSIX form: the sign is the opposite of the offset's
    Clock::WallTime time;
    const char* text;
  };
  const Case cases[] = {
      {"UTC0", kNewYear2026 + milliseconds(120), "2026-01-01T00:00:00.120+00:00"},
      {"WIB-7", kNewYear2026 + nanoseconds(123'456'700), "2026-01-01T07:00:00.123456700+07:00"},
      {"NST+3:30", kNewYear2026, "2025-12-31T20:30:00-03:30"},
  };
  for (const auto& [zone, time, text] : cases) {
    testing::ScopedTimeZone scoped(zone);
    EXPECT_EQ(format_local_rfc3339(time), text) << zone;
    EXPECT_EQ(parse_rfc3339(text).value_or({}), time) << zone;
  }
}

TEST(Rfc3339, ParsesOffsetsSeparatorsAndFractions) {
  const std::pair<const char*, Clock::WallTime> cases[] = {
      {"2026-01-01T00:00:00Z", kNewYear2026},
      {"2026-01-01t01:30:00+01:30", kNewYear2026},
      {"2025-12-31 22:00:00-02:00", kNewYear2026},
      {"2026-01-01T00:00:00.5z", kNewYear2026 + milliseconds(500)},
      {"2026-01-01T00:00:00.1234567891+00:00", kNewYear2026 + nanoseconds(123'456'789)},
      {"2025-12-31T23:59:60Z", kNewYear2026},
      {"2262-04-11T23:47:15.999999999Z", Clock::WallTime{seconds(9'223'372'035) + nanoseconds(999'999'999)}},
      {"1677-09-21T00:12:44Z", Clock::WallTime{seconds(-9'223'372'036)}},
  };
  for (const auto& [text, time] : cases) {
    auto parsed = parse_rfc3339(text);
    ASSERT_TRUE(parsed.ok()) << text << ": " << parsed.error_text();
    EXPECT_EQ(*parsed, time) << text;
  }
}

TEST(Rfc3339, RefusesMalformedText) {
  const std::pair<const char*, const char*> cases[] = {
      {"2026-02-30T00:00:00Z", "input is out of range"},
      {"2026-01-01T24:00:00Z", "input is out of range"},
      {"2026-01-01T00:00:00+24:00", "input is out of range"},
      // Past what the wall clock holds: refused, never wrapped to another date.
      {"2603-10-11T11:33:20Z",
       "input is out of range (the clock holds 1677-09-21T00:12:44Z to 2262-04-11T23:47:15Z)"},
      {"2262-04-11T23:47:16Z",
       "input is out of range (the clock holds 1677-09-21T00:12:44Z to 2262-04-11T23:47:15Z)"},
      {"1677-09-21T00:12:43.9Z",
       "input is out of range (the clock holds 1677-09-21T00:12:44Z to 2262-04-11T23:47:15Z)"},
      {"2026-01-01T00:00:00", "premature end of input"},
      {"2026-01-01T00:00:00.Z", "input contains invalid characters"},
      {"2026-01-01X00:00:00Z", "input contains invalid characters"},
      {"2026-1-01T00:00:00Z", "input contains invalid characters"},
      {"2026-01-01T00:00:00Z ", "trailing input"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(parse_rfc3339(text).error_text(), message) << text;
}

TEST(Rfc3339, FormattedTimesParseBackExactly) {
  for (auto offset :
       {nanoseconds(0), nanoseconds(7), nanoseconds(999'999'999), nanoseconds(-86'400'000'000'123)}) {
    const auto time = kNewYear2026 + offset;
    EXPECT_EQ(parse_rfc3339(format_rfc3339(time)).value_or({}), time) << format_rfc3339(time);
  }
}

TEST(Rfc3339, NowComesFromTheProcessClock) {
  const auto previous = process_clock_handle();
  auto manual = std::make_shared<ManualClock>(kNewYear2026 + milliseconds(250));
  set_process_clock(manual);
  EXPECT_EQ(now_rfc3339(), "2026-01-01T00:00:00.250+00:00");
  set_process_clock(previous);
}

}  // namespace
}  // namespace tavrelo
