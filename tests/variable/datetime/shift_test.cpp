#include "variable/datetime/shift.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "variable/datetime/datetime_test_support.h"

namespace tavrelo::variable::datetime {
namespace {

using std::chrono::milliseconds;
using namespace date::literals;

constexpr std::int64_t kDay = 86'400'000;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

struct ShiftCase {
  const char* text;
  std::int64_t expected_milliseconds;
};

class ParseShiftTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ParseShiftTest, GivesDuration) {
  EXPECT_EQ(parse_datetime_shift(GetParam().text), milliseconds{GetParam().expected_milliseconds});
}

INSTANTIATE_TEST_SUITE_P(EveryUnit, ParseShiftTest,
                         ::testing::Values(ShiftCase{"", 0}, ShiftCase{"+1y", 365 * kDay},
                                           ShiftCase{"+1M", 30 * kDay}, ShiftCase{"+1w", 7 * kDay},
                                           ShiftCase{"-1d", -kDay}, ShiftCase{"+2h", 7'200'000},
                                           ShiftCase{"-90m", -5'400'000}, ShiftCase{"+1s", 1'000},
                                           ShiftCase{"+500z", 500}, ShiftCase{"-1500z", -1'500},
                                           ShiftCase{"+0001h", 3'600'000}));

INSTANTIATE_TEST_SUITE_P(PartsAndWhatLiesBetween, ParseShiftTest,
                         ::testing::Values(ShiftCase{"+1d-12h", 12 * 3'600'000},
                                           ShiftCase{"+1d, -2h", 22 * 3'600'000}, ShiftCase{"1d", 0},
                                           ShiftCase{"+1.5d", 0}, ShiftCase{"+1x", 0}, ShiftCase{"+1D", 0},
                                           // Digits outside ASCII match the part pattern but are no number.
                                           ShiftCase{"+\u0661d+1h", 3'600'000}));

INSTANTIATE_TEST_SUITE_P(
    RangeLimits, ParseShiftTest,
    ::testing::Values(
        // A part that cannot be read or overflows counts 0; the others still apply.
        ShiftCase{"+1000000000000000000000000s+1d", kDay}, ShiftCase{"+9223372036854775808z", 0},
        ShiftCase{"-9223372036854775808z+1s", 1'000}, ShiftCase{"+9223372036854775807y+1d", kDay},
        ShiftCase{"+9223372036854776s", 0}, ShiftCase{"+9223372036854775s", 9'223'372'036'854'775'000},
        ShiftCase{"+9223372036854775807z", kMax}, ShiftCase{"-9223372036854775807z", -kMax},
        // A running total that leaves the range cancels the whole shift, earlier parts included.
        ShiftCase{"+9000000000000000s+9000000000000000s", 0},
        ShiftCase{"+1d+9000000000000000s+9000000000000000s-1h", 0},
        ShiftCase{"-9223372036854775807z-1z", 0}));

TEST(ApplyShiftTest, MovesWithinSupportedYearsAndKeepsTheInstantOtherwise) {
  const Instant now{date::sys_days{2026_y / 3 / 5} + std::chrono::hours{8}};
  EXPECT_EQ(apply_shift(now, parse_datetime_shift("+1d")), now + date::days{1});
  EXPECT_EQ(apply_shift(now, parse_datetime_shift("-2000y")), now - date::days{2000 * 365});
  EXPECT_EQ(apply_shift(now, parse_datetime_shift("+30000y")), now + date::days{30000 * 365});

  EXPECT_EQ(apply_shift(now, parse_datetime_shift("+300000y")), now);
  EXPECT_EQ(apply_shift(now, parse_datetime_shift("-40000y")), now);
  EXPECT_EQ(apply_shift(now, milliseconds{kMax}), now);  // the sum itself overflows
}

TEST(ApplyShiftTest, SupportedRangeKeepsADayInsideTheLibraryYears) {
  const Instant last_day{date::sys_days{date::year::max() / date::December / 30} + std::chrono::hours{23}};
  const Instant first_day{date::sys_days{date::year::min() / date::January / 2}};
  EXPECT_EQ(apply_shift(last_day, milliseconds{3'600'000 - 1}), last_day + milliseconds{3'600'000 - 1});
  EXPECT_EQ(apply_shift(last_day, milliseconds{3'600'000}), last_day);
  EXPECT_EQ(apply_shift(first_day, milliseconds{-1}), first_day);
}

}  // namespace
}  // namespace tavrelo::variable::datetime
