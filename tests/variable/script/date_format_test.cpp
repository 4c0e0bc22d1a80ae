#include <gtest/gtest.h>

#include "script_test_support.h"
#include "variable/script/date_format.h"

namespace tavrelo::variable::script::tests {
namespace {

// Saturday 7 March 2026, 14:05:09.123456789 at UTC+01:00 ("CET").
LocalDateTime sample_time() {
  LocalDateTime time;
  time.calendar.tm_year = 126;
  time.calendar.tm_mon = 2;
  time.calendar.tm_mday = 7;
  time.calendar.tm_hour = 14;
  time.calendar.tm_min = 5;
  time.calendar.tm_sec = 9;
  time.calendar.tm_wday = 6;
  time.calendar.tm_yday = 65;
  time.calendar.tm_gmtoff = 3600;
  time.calendar.tm_zone = "CET";
  time.nanoseconds = 123'456'789;
  time.unix_seconds = 1'772'888'709;
  return time;
}

class DateFormat : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(DateFormat, FormatsSampleTime) {
  auto text = format_date_time(GetParam().source, sample_time());
  ASSERT_TRUE(text.ok()) << text.error_text();
  EXPECT_EQ(*text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Specifiers, DateFormat, ::testing::Values(
    ScriptCase{"%Y-%m-%d", "2026-03-07"},
    ScriptCase{"%y %C", "26 20"},
    ScriptCase{"%H:%M:%S", "14:05:09"},
    ScriptCase{"%I %l %p %P", "02  2 PM pm"},
    ScriptCase{"%k", "14"},
    ScriptCase{"%a %A %b %B %h", "Sat Saturday Mar March Mar"},
    ScriptCase{"%e|%-d|%_m|%0e|%-j", " 7|7| 3|07|66"},
    ScriptCase{"%j %u %w", "066 6 6"},
    ScriptCase{"%V %G %g", "10 2026 26"},
    ScriptCase{"%U %W", "09 09"},
    ScriptCase{"%F %T", "2026-03-07 14:05:09"},
    ScriptCase{"%D %x %R %X", "03/07/26 03/07/26 14:05 14:05:09"},
    ScriptCase{"%r", "02:05:09 PM"},
    ScriptCase{"%v", " 7-Mar-2026"},
    ScriptCase{"%c", "Sat Mar  7 14:05:09 2026"},
    ScriptCase{"%f|%.3f|%.6f|%.9f|%3f|%6f|%9f|%.f", "123456789|.123|.123456|.123456789|123|123456|123456789|.123456789"},
    ScriptCase{"%z %:z %Z", "+0100 +01:00 CET"},
    ScriptCase{"%s", "1772888709"},
    ScriptCase{"%+", "2026-03-07T14:05:09.123456789+01:00"},
    ScriptCase{"100%% sure%t%n", "100% sure\t\n"},
    ScriptCase{"no specifiers, \xc3\xa9t\xc3\xa9", "no specifiers, \xc3\xa9t\xc3\xa9"},
    ScriptCase{"", ""}));

TEST(DateFormat, NegativeOffsetAndWholeSeconds) {
  LocalDateTime time = sample_time();
  time.calendar.tm_gmtoff = -(5 * 3600 + 30 * 60);
  time.nanoseconds = 0;
  EXPECT_EQ(format_date_time("%z %:z [%.f]", time).value_or("failed"), "-0530 -05:30 []");
}

TEST(DateFormat, RefusesUnknownSpecifiers) {
  for (const std::string format : {"%Q", "%", "date %", "%-", "%.4f", "%4f", "%:x", "%E"}) {
    auto text = format_date_time(format, sample_time());
    ASSERT_FALSE(text.ok()) << format << " gave " << *text;
    EXPECT_NE(text.error_text().find("Invalid date format specifier '%"), std::string::npos) << text.error_text();
  }
  EXPECT_EQ(format_date_time("%Y %Q", sample_time()).error_text(), "Invalid date format specifier '%Q'");
}

}  // namespace
}  // namespace tavrelo::variable::script::tests
