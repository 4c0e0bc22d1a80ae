#include "variable/datetime/strftime_formatter.h"

#include <gtest/gtest.h>

namespace tavrelo::variable::datetime {
namespace {

using namespace date::literals;
using namespace std::chrono_literals;

ZonedTime wall_time(date::year_month_day day, std::chrono::seconds time_of_day, std::chrono::seconds offset,
                    std::string abbreviation) {
  return ZonedTime{date::local_days{day} + time_of_day, offset, std::move(abbreviation)};
}

// Thursday 5 March 2026, 09:07:03 CET (08:07:03 UTC).
const ZonedTime kMorning = wall_time(2026_y / 3 / 5, 9h + 7min + 3s, 1h, "CET");

std::string format(std::string_view pattern, const ZonedTime& time = kMorning,
                   const LocaleNames& names = english_names()) {
  auto text = format_strftime(pattern, time, names);
  return text ? *text : "error: " + text.error_text();
}

struct SpecifierCase {
  const char* format;
  const char* expected;
};

class SpecifierTest : public ::testing::TestWithParam<SpecifierCase> {};

TEST_P(SpecifierTest, FormatsLikeTheCLibrary) {
  EXPECT_EQ(format(GetParam().format), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    EverySpecifier, SpecifierTest,
    ::testing::Values(SpecifierCase{"%a", "Thu"}, SpecifierCase{"%A", "Thursday"}, SpecifierCase{"%b", "Mar"},
                      SpecifierCase{"%h", "Mar"}, SpecifierCase{"%B", "March"},
                      SpecifierCase{"%c", "Thu Mar  5 09:07:03 2026"}, SpecifierCase{"%C", "20"},
                      SpecifierCase{"%d", "05"}, SpecifierCase{"%D", "03/05/26"}, SpecifierCase{"%e", " 5"},
                      SpecifierCase{"%F", "2026-03-05"}, SpecifierCase{"%G", "2026"},
                      SpecifierCase{"%g", "26"}, SpecifierCase{"%V", "10"}, SpecifierCase{"%H", "09"},
                      SpecifierCase{"%I", "09"}, SpecifierCase{"%j", "064"}, SpecifierCase{"%k", " 9"},
                      SpecifierCase{"%l", " 9"}, SpecifierCase{"%m", "03"}, SpecifierCase{"%M", "07"},
                      SpecifierCase{"%n", "\n"}, SpecifierCase{"%p", "AM"}, SpecifierCase{"%P", "am"},
                      SpecifierCase{"%r", "09:07:03 AM"}, SpecifierCase{"%R", "09:07"},
                      SpecifierCase{"%s", "1772698023"}, SpecifierCase{"%S", "03"}, SpecifierCase{"%t", "\t"},
                      SpecifierCase{"%T", "09:07:03"}, SpecifierCase{"%u", "4"}, SpecifierCase{"%U", "09"},
                      SpecifierCase{"%w", "4"}, SpecifierCase{"%W", "09"}, SpecifierCase{"%x", "03/05/26"},
                      SpecifierCase{"%X", "09:07:03"}, SpecifierCase{"%y", "26"}, SpecifierCase{"%Y", "2026"},
                      SpecifierCase{"%z", "+0100"}, SpecifierCase{"%:z", "+01:00"},
                      SpecifierCase{"%Z", "CET"}, SpecifierCase{"%%", "%"}));

INSTANTIATE_TEST_SUITE_P(
    PaddingFlagsAndText, SpecifierTest,
    ::testing::Values(SpecifierCase{"%-d", "5"}, SpecifierCase{"%-e", "5"}, SpecifierCase{"%_d", " 5"},
                      SpecifierCase{"%0e", "05"}, SpecifierCase{"%-j", "64"}, SpecifierCase{"%_H", " 9"},
                      SpecifierCase{"%0k", "09"}, SpecifierCase{"%-m/%-d %-H:%-M:%-S", "3/5 9:7:3"},
                      SpecifierCase{"%-I", "9"}, SpecifierCase{"%_-d", "5"}, SpecifierCase{"%-B", "March"},
                      SpecifierCase{"plain text", "plain text"}, SpecifierCase{"", ""},
                      SpecifierCase{"Tanggal %d — ok", "Tanggal 05 — ok"}));

TEST(StrftimeFormatterTest, TwelveHourClockAroundNoonAndMidnight) {
  struct Case {
    std::chrono::seconds time_of_day;
    const char* expected;
  };
  const Case cases[] = {{0h + 5min, "12 12 AM am"},
                        {11h + 59min, "11 11 AM am"},
                        {12h, "12 12 PM pm"},
                        {21h + 30min, "09  9 PM pm"}};
  for (const Case& c : cases) {
    EXPECT_EQ(format("%I %l %p %P", wall_time(2026_y / 3 / 5, c.time_of_day, 0s, "UTC")), c.expected);
  }
}

TEST(StrftimeFormatterTest, WeekNumbersAtYearBoundaries) {
  struct Case {
    date::year_month_day day;
    const char* expected;  // %G %g %V %U %W %u %w %j
  };
  const Case cases[] = {
      {2026_y / 1 / 1, "2026 26 01 00 00 4 4 001"},   {2027_y / 1 / 1, "2026 26 53 00 00 5 5 001"},
      {2026_y / 12 / 31, "2026 26 53 52 52 4 4 365"}, {2021_y / 1 / 3, "2020 20 53 01 00 7 0 003"},
      {2024_y / 12 / 30, "2025 25 01 52 53 1 1 365"}, {2028_y / 12 / 31, "2028 28 52 53 52 7 0 366"}};
  for (const Case& c : cases) {
    EXPECT_EQ(format("%G %g %V %U %W %u %w %j", wall_time(c.day, 12h, 0s, "UTC")), c.expected);
  }
}

TEST(StrftimeFormatterTest, OffsetsAndYearsOutsideTheUsualRange) {
  EXPECT_EQ(format("%z %:z %Z", wall_time(2026_y / 3 / 5, 9h, -(4h + 30min), "-0430")), "-0430 -04:30 -0430");
  EXPECT_EQ(format("%z", wall_time(2026_y / 3 / 5, 9h, 5h + 45min, "+0545")), "+0545");
  EXPECT_EQ(format("%Y %y %C", wall_time(date::year{33} / 3 / 5, 9h, 0s, "UTC")), "0033 33 00");
  EXPECT_EQ(format("%Y %y %C", wall_time(date::year{32005} / 3 / 5, 9h, 0s, "UTC")), "32005 05 320");
  EXPECT_EQ(format("%Y %y %C", wall_time(date::year{-44} / 3 / 15, 9h, 0s, "LMT")), "-0044 56 -01");
  EXPECT_EQ(format("%s", wall_time(1969_y / 12 / 31, 23h + 59min + 59s, 0s, "UTC")), "-1");
}

TEST(StrftimeFormatterTest, NamesComeFromTheGivenLocale) {
  const auto indonesian = load_locale_names("id_ID");
  ASSERT_TRUE(indonesian);
  EXPECT_EQ(format("%A, %-d %B %Y (%a %b) %p", kMorning, *indonesian), "Kamis, 5 Maret 2026 (Kam Mar) AM");
  // Whole layouts stay the POSIX ones, with the locale's names inside.
  EXPECT_EQ(format("%c", kMorning, *indonesian), "Kam Mar  5 09:07:03 2026");
}

TEST(StrftimeFormatterTest, RejectsWhatItDoesNotKnowInsteadOfGuessing) {
  for (const char* bad : {"%", "abc%", "%Q", "%-", "%_", "%:", "%:H", "%E", "%Ey", "%5d", "100%]", "%f"}) {
    EXPECT_FALSE(format_strftime(bad, kMorning, english_names()).ok()) << bad;
  }
}

}  // namespace
}  // namespace tavrelo::variable::datetime
