#include "variable/datetime/moment/moment_to_strftime.h"

#include <gtest/gtest.h>

namespace tavrelo::variable::datetime {
namespace {

struct Translation {
  const char* moment;
  const char* strftime;
};

class MomentToStrftimeTest : public ::testing::TestWithParam<Translation> {};

TEST_P(MomentToStrftimeTest, Translates) {
  EXPECT_EQ(moment_to_strftime(GetParam().moment), GetParam().strftime);
}

INSTANTIATE_TEST_SUITE_P(
    EveryToken, MomentToStrftimeTest,
    ::testing::Values(Translation{"YYYY", "%Y"}, Translation{"YY", "%y"}, Translation{"MMMM", "%B"},
                      Translation{"MMM", "%b"}, Translation{"MM", "%m"}, Translation{"M", "%-m"},
                      Translation{"DDDD", "%j"}, Translation{"DDD", "%-j"}, Translation{"DD", "%d"},
                      Translation{"Do", "%-d"}, Translation{"D", "%-d"}, Translation{"dddd", "%A"},
                      Translation{"ddd", "%a"}, Translation{"dd", "%a"}, Translation{"d", "%w"},
                      Translation{"HH", "%H"}, Translation{"H", "%-H"}, Translation{"hh", "%I"},
                      Translation{"h", "%-I"}, Translation{"mm", "%M"}, Translation{"m", "%-M"},
                      Translation{"ss", "%S"}, Translation{"s", "%-S"}, Translation{"A", "%p"},
                      Translation{"a", "%P"}, Translation{"LL", "%B %d, %Y"}, Translation{"L", "%m/%d/%Y"}));

INSTANTIATE_TEST_SUITE_P(
    LongestTokenFirstAndLiterals, MomentToStrftimeTest,
    ::testing::Values(
        // Runs of a letter split into the longest tokens, left to right; a lone "Y" is no token.
        Translation{"YYYYY", "%YY"}, Translation{"MMMMM", "%B%-m"}, Translation{"YYY", "%yY"},
        Translation{"dddd, D MMMM YYYY", "%A, %-d %B %Y"}, Translation{"HH:mm:ss", "%H:%M:%S"},
        Translation{"h:mm A", "%-I:%M %p"}, Translation{"Do MMM", "%-d %b"},
        // Bracketed text is copied without its brackets, tokens inside untouched.
        Translation{"[Today is] dddd", "Today is %A"}, Translation{"[unclosed", "unclosed"},
        Translation{"[]YYYY", "%Y"}, Translation{"[a]b]", "ab]"},
        // Non-token characters, a written "%" and "Z" pass through unescaped; "SSS" is no token.
        Translation{"HH:mm %Z", "%H:%M %Z"}, Translation{"ss.SSS", "%S.SSS"}, Translation{"", ""},
        // Multi-byte characters are copied byte for byte.
        Translation{"D. MMMM — YYYY", "%-d. %B — %Y"}));

}  // namespace
}  // namespace tavrelo::variable::datetime
