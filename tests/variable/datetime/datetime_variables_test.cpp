#include "variable/datetime/datetime_variables.h"

#include <gtest/gtest.h>

#include "variable/datetime/datetime_test_support.h"

namespace tavrelo::variable::datetime {
namespace {

using namespace date::literals;
using namespace std::chrono_literals;
using testing::ScopedTimeZone;
using tests::TickingClock;
using tests::utc;

std::string expand(std::string text, const Clock& clock) {
  expand_datetime_variables(text, clock);
  return text;
}

struct TemplateCase {
  const char* text;
  const char* expected;  // nullptr: the text stays as written
};

std::ostream& operator<<(std::ostream& out, const TemplateCase& c) {
  return out << c.text;
}

// Thursday 5 March 2026, 09:07:03.600 in Berlin (CET, UTC+1).
class ThursdayInBerlinTest : public ::testing::TestWithParam<TemplateCase> {
 protected:
  ScopedTimeZone zone_{"Europe/Berlin"};
  ManualClock clock_{utc(2026_y / 3 / 5, 8h, 7min, 3s, 600ms)};
};

TEST_P(ThursdayInBerlinTest, Expands) {
  const TemplateCase& c = GetParam();
  EXPECT_EQ(expand(c.text, clock_), c.expected != nullptr ? c.expected : c.text);
}

INSTANTIATE_TEST_SUITE_P(
    FixedAndPlainForms, ThursdayInBerlinTest,
    ::testing::Values(TemplateCase{"#{date}", "2026-03-05"}, TemplateCase{"#{time}", "09:07:03"},
                      TemplateCase{"Due #{date} at #{time}.", "Due 2026-03-05 at 09:07:03."},
                      TemplateCase{"#{dateTime:%H:%M}", "09:07"},
                      TemplateCase{"#{date:%d/%m} #{time:%d/%m}", "05/03 05/03"},
                      TemplateCase{"#{date:%A %Z %z}", "Thursday CET +0100"},
                      TemplateCase{"#{date:%Y}-#{date:%Y}", "2026-2026"},
                      // Without a sign the text is a format, not a shift.
                      TemplateCase{"#{dateTime:1d:%d}", "1d:05"}, TemplateCase{"no variables here", nullptr},
                      TemplateCase{"#{Date} #{TIME}", nullptr},
                      TemplateCase{"#{date:} #{dateTime:} #{date", nullptr},
                      // A format the formatter rejects leaves the variable as written.
                      TemplateCase{"#{date:%Q} #{time:50%}", nullptr}));

INSTANTIATE_TEST_SUITE_P(
    ShiftedForm, ThursdayInBerlinTest,
    ::testing::Values(TemplateCase{"#{dateTime:+1d:%Y-%m-%d}", "2026-03-06"},
                      TemplateCase{"#{dateTime:-90m:%H:%M}", "07:37"},
                      TemplateCase{"#{dateTime:+1d-12h:%H}", "21"},
                      TemplateCase{"#{dateTime:+1w:%F}", "2026-03-12"},
                      TemplateCase{"#{dateTime:+1M:%F}", "2026-04-04"},
                      TemplateCase{"#{dateTime:+1y:%F}", "2027-03-05"},
                      TemplateCase{"#{dateTime:+1h+1m+1s:%T}", "10:08:04"},
                      // Milliseconds carry into the seconds from the clock's 0.600.
                      TemplateCase{"#{dateTime:+500z:%S}", "04"}, TemplateCase{"#{dateTime:-600z:%S}", "03"},
                      TemplateCase{"#{dateTime:-601z:%S}", "02"},
                      // Unreadable or overflowing shifts.
                      TemplateCase{"#{dateTime:+1000000000000000000000000s+1d:%F}", "2026-03-06"},
                      TemplateCase{"#{dateTime:+9000000000000000s+9000000000000000s:%F}", "2026-03-05"},
                      TemplateCase{"#{dateTime:+300000y:%F %T}", "2026-03-05 09:07:03"},
                      // No format, or a letter that is no unit: no form fits.
                      TemplateCase{"#{dateTime:+1d}", nullptr}, TemplateCase{"#{dateTime:+1x:%d}", nullptr},
                      TemplateCase{"#{dateTime:-1d}", nullptr}));

INSTANTIATE_TEST_SUITE_P(
    AdvancedForm, ThursdayInBerlinTest,
    ::testing::Values(TemplateCase{"#{datetime_adv:YYYY-MM-DD||}", "2026-03-05"},
                      TemplateCase{"#{datetime_adv:dddd, D MMMM YYYY|+1d|id}", "Jumat, 6 Maret 2026"},
                      TemplateCase{"#{datetime_adv:ddd D MMM|+3d|ID}", "Min 8 Mar"},
                      TemplateCase{"#{datetime_adv:dddd h:mm A||EN}", "Thursday 9:07 AM"},
                      TemplateCase{"#{datetime_adv:dddd D MMMM||fr}", "jeudi 5 mars"},
                      TemplateCase{"#{datetime_adv:dddd MMMM||de_AT}", "Donnerstag März"},
                      TemplateCase{"#{datetime_adv:dddd MMMM||xx_YY}", "Thursday March"},
                      TemplateCase{"#{datetime_adv:HH:mm %Z||en|Asia/Jakarta}", "15:07 WIB"},
                      TemplateCase{"#{datetime_adv:HH:mm %Z|-2h|id|Asia/Jakarta}", "13:07 WIB"},
                      TemplateCase{"#{datetime_adv:HH:mm %Z||en|asia/jakarta}", "09:07 CET"},
                      TemplateCase{"#{datetime_adv:HH:mm %Z||en|Nowhere/City}", "09:07 CET"},
                      TemplateCase{"#{datetime_adv:HH:mm %Z|||}", "09:07 CET"},
                      TemplateCase{"#{datetime_adv:[Today is] dddd|+1d|en}", "Today is Friday"},
                      TemplateCase{"#{datetime_adv:[unclosed||}", "unclosed"},
                      TemplateCase{"#{datetime_adv:Do MMM||en}", "5 Mar"},
                      TemplateCase{"#{datetime_adv:ss.SSS||}", "03.SSS"},
                      TemplateCase{"#{datetime_adv:DDDD DDD d [week] L LL||}",
                                   "064 64 4 week 03/05/2026 March 05, 2026"},
                      TemplateCase{"#{datetime_adv:YYYY|+300000y|}", "2026"},
                      // The format reaches the formatter unescaped: a lone "%" is rejected.
                      TemplateCase{"#{datetime_adv:[100%]||}", nullptr},
                      // Fewer than two "|" is no advanced variable.
                      TemplateCase{"#{datetime_adv:YYYY}", nullptr},
                      TemplateCase{"#{datetime_adv:YYYY|}", nullptr},
                      // The format runs to the first "|", past a "}": one variable up to the last "}".
                      TemplateCase{"#{datetime_adv:YYYY} #{random:a|b|c}", "2026} #{ramn4o7:am"},
                      // A zone text holding "|" names no zone.
                      TemplateCase{"#{datetime_adv:a|b|c|d|e}", "am"},
                      // A value produced here is read again by the later forms.
                      TemplateCase{"#{datetime_adv:[#{date:%Y}]||}", "2026"}));

struct MomentCase {
  Clock::WallTime now;
  const char* text;
  const char* expected;
};

class CalendarEdgeTest : public ::testing::TestWithParam<MomentCase> {
 protected:
  ScopedTimeZone zone_{"UTC"};
};

TEST_P(CalendarEdgeTest, ShiftsAreFixedLengths) {
  const ManualClock clock(GetParam().now);
  EXPECT_EQ(expand(GetParam().text, clock), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    MonthEndsAndLeapYears, CalendarEdgeTest,
    ::testing::Values(MomentCase{utc(2026_y / 2 / 28, 12h), "#{dateTime:+1d:%F}", "2026-03-01"},
                      MomentCase{utc(2028_y / 2 / 28, 12h), "#{dateTime:+1d:%F}", "2028-02-29"},
                      MomentCase{utc(2026_y / 12 / 31, 12h), "#{dateTime:+1d:%F}", "2027-01-01"},
                      // A "year" is 365 days, so across a leap day it ends a day early.
                      MomentCase{utc(2027_y / 3 / 5, 12h), "#{dateTime:+1y:%F}", "2028-03-04"},
                      MomentCase{utc(2028_y / 2 / 29, 12h), "#{dateTime:-1y:%F}", "2027-03-01"},
                      // A "month" is 30 days, whatever the month.
                      MomentCase{utc(2026_y / 1 / 31, 12h), "#{dateTime:+1M:%F}", "2026-03-02"},
                      MomentCase{utc(2026_y / 3 / 31, 12h), "#{dateTime:-1M:%F}", "2026-03-01"},
                      MomentCase{utc(2026_y / 3 / 5, 12h), "#{datetime_adv:YYYY-MM-DD|+2M|}", "2026-05-04"}));

TEST(DaylightSavingTest, ShiftsCountElapsedTimeAcrossTransitions) {
  {
    const ScopedTimeZone zone("America/New_York");
    // 12:00 EST on the day before the clocks go forward.
    const ManualClock before_spring(utc(2026_y / 3 / 7, 17h));
    EXPECT_EQ(expand("#{dateTime:+1d:%F %H:%M %Z %z}", before_spring), "2026-03-08 13:00 EDT -0400");
    EXPECT_EQ(expand("#{time:%H:%M %Z}", before_spring), "12:00 EST");

    // 01:30 EST, half an hour after the clocks went back; an hour earlier it was 01:30 EDT.
    const ManualClock after_fall(utc(2026_y / 11 / 1, 6h, 30min));
    EXPECT_EQ(expand("#{time:%H:%M %Z} #{dateTime:-1h:%H:%M %Z}", after_fall), "01:30 EST 01:30 EDT");
  }
  const ScopedTimeZone zone("UTC");
  const ManualClock before_spring(utc(2026_y / 3 / 7, 17h));
  EXPECT_EQ(expand("#{datetime_adv:HH:mm %Z %z|+1d|en|America/New_York}", before_spring), "13:00 EDT -0400");
  EXPECT_EQ(expand("#{datetime_adv:HH:mm %Z %z||en|US/Eastern}", before_spring), "12:00 EST -0500");
}

class ClockReadsTest : public ::testing::Test {
 protected:
  ScopedTimeZone zone_{"UTC"};
  TickingClock clock_{utc(2026_y / 3 / 5, 8h, 7min, 3s)};
};

TEST_F(ClockReadsTest, IdenticalVariablesShareTheValueOfTheFirst) {
  EXPECT_EQ(expand("#{datetime_adv:ss||} #{datetime_adv:ss||} #{datetime_adv:s||}", clock_), "03 03 4");
  EXPECT_EQ(expand("#{time} #{time} #{date:%S} #{date:%S}", clock_), "08:07:05 08:07:05 06 06");
}

TEST_F(ClockReadsTest, StepsRunInTheirOrderReadingTheTimeForEachVariable) {
  EXPECT_EQ(
      expand("#{time:%S} #{date:%S} #{dateTime:%S} #{dateTime:+0s:%S} #{datetime_adv:ss||} #{time}", clock_),
      "08 07 06 05 04 08:07:03");
}

TEST_F(ClockReadsTest, TextWithoutVariablesReadsNoTime) {
  EXPECT_EQ(expand("plain text, #{unknown}", clock_), "plain text, #{unknown}");
  EXPECT_EQ(expand("#{time:%S}", clock_), "03");
}

}  // namespace
}  // namespace tavrelo::variable::datetime
