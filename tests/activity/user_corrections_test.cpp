#include "activity/journal/user_corrections.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "activity_db_fixture.h"

namespace tavrelo::activity {
namespace {

class UserCorrectionsTest : public tests::ActivityDbTest {
 protected:
  void correct(int minute, const std::string& old_value, const std::string& new_value) {
    char created_at[32];
    std::snprintf(created_at, sizeof created_at, "2026-12-01T10:%02d:00+00:00", minute);
    sql("INSERT INTO user_corrections (journal_id, correction_type, old_value, new_value, created_at) VALUES "
        "('j', 'claim', " +
        old_value + ", " + new_value + ", '" + created_at + "')");
  }
};

TEST_F(UserCorrectionsTest, NoCorrectionsGiveNoBlock) {
  EXPECT_EQ(corrections_block(connection()), "");
}

TEST_F(UserCorrectionsTest, OnlyTheTenNewestReachThePromptNewestFirst) {
  for (int minute = 0; minute < 12; ++minute) {
    correct(minute, "'said " + std::to_string(minute) + "'", "'meant " + std::to_string(minute) + "'");
  }
  std::string expected = "\nUser Corrections (Do NOT repeat these false claims):\n";
  for (int minute = 11; minute >= 2; --minute) {
    expected += "- Mistake: 'said " + std::to_string(minute) + "'. Correction: 'meant " +
                std::to_string(minute) + "'.\n";
  }
  EXPECT_EQ(corrections_block(connection()), expected);
}

TEST_F(UserCorrectionsTest, AMissingValueReadsAsEmpty) {
  correct(1, "NULL", "'I wrote the report'");
  EXPECT_EQ(corrections_block(connection()),
            "\nUser Corrections (Do NOT repeat these false claims):\n- Mistake: ''. Correction: 'I wrote the "
            "report'.\n");
}

TEST_F(UserCorrectionsTest, AnUnreadableTableGivesNoBlock) {
  sql("DROP TABLE user_corrections");
  EXPECT_EQ(corrections_block(connection()), "");
}

}  // namespace
}  // namespace tavrelo::activity
