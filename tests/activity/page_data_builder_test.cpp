#include "activity/dashboard/page_data_builder.h"

#include <gtest/gtest.h>

#include "activity/runtime/activity_services.h"
#include "activity_rows.h"
#include "database/analytics/analytics_ids.h"
#include "memory_credential_store.h"
#include "support/scoped_time_zone.h"
#include "support/started_storage.h"

namespace tavrelo::activity {
namespace {

using tests::at;
using tests::insert_event;
using tests::insert_session;
using tests::sample;

const dates::Date kSummaryDay{std::chrono::year{2026}, std::chrono::March, std::chrono::day{10}};

// The command's routine as the program runs it: the stored key, a connection of its own, and the
// usage ledger of the main database.
class PageDataBuilderTest : public testing::StartedStorageTest {
 protected:
  void SetUp() override {
    StartedStorageTest::SetUp();
    clock_->set_wall_time(at("2026-03-12T23:30:00Z"));
    connect_activity_services(credentials);
  }
  ~PageDataBuilderTest() override { connect_activity_services(nullptr); }

  void enable_tracking() { ASSERT_TRUE(activity_runtime().value()->enable(true).ok()); }

  std::vector<std::vector<std::string>> summary_rows() {
    std::vector<std::vector<std::string>> rows;
    (void)database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
      auto query = connection.prepare(
          "SELECT occurred_at, source_id, surface, quantity, duration_ms, focus_duration_ms, result_count, "
          "created_at FROM analytics_events WHERE feature = 'activity_tracker' AND action = "
          "'tracker_day_summarized'");
      EXPECT_TRUE(query.ok());
      while (query->step().value_or(false)) {
        std::vector<std::string> row;
        for (int column = 0; column < 8; ++column) row.push_back(query->column_text(column));
        rows.push_back(std::move(row));
      }
      return {};
    });
    return rows;
  }

  testing::ScopedTimeZone utc{"UTC"};
  std::shared_ptr<tests::MemoryCredentialStore> credentials =
      std::make_shared<tests::MemoryCredentialStore>();
};

TEST_F(PageDataBuilderTest, WithoutKeyThePageIsEmptyAndDatedTodayInUtc) {
  testing::ScopedTimeZone jakarta("Asia/Jakarta");  // already the 13th there
  for (const auto& day : {std::optional<dates::Date>(), std::optional<dates::Date>(kSummaryDay)}) {
    const auto page = build_activity_page_data(day);
    ASSERT_TRUE(page.ok()) << page.error_text();
    EXPECT_EQ(page->journal.date, "2026-03-12");
    EXPECT_EQ(page->journal.truth_score, 0);
    EXPECT_EQ(page->journal.dominant_state, "unknown");
    EXPECT_TRUE(page->dashboard.top_contexts.empty());
    EXPECT_TRUE(page->dashboard.input_density_timeline.empty());
    EXPECT_TRUE(page->evidence.empty());
  }
  EXPECT_TRUE(summary_rows().empty());
  EXPECT_FALSE(std::filesystem::exists(activity_data_dir() / "activity" / "activity.db"));
}

TEST_F(PageDataBuilderTest, KeyThatDoesNotOpenTheDatabaseFailsTheCall) {
  enable_tracking();
  ASSERT_TRUE(open_stored_activity_db().ok());
  credentials->entries.at("TavreloActivityKey").secret.assign(32, 7);
  const auto page = build_activity_page_data(kSummaryDay);
  ASSERT_FALSE(page.ok());
  EXPECT_EQ(page.error_text(), "ACTIVITY_DB_DECRYPTION_FAILED");
}

TEST_F(PageDataBuilderTest, DaySummaryIsOneRowRefreshedByEveryCall) {
  enable_tracking();
  {
    auto database = open_stored_activity_db();
    ASSERT_TRUE(database.ok()) << database.error_text();
    insert_event(database->connection(), sample("2026-03-10T09:00:00Z", "Editor", "input_density",
                                                "keystrokes:60;mouse:0;seconds:60"));
    insert_session(database->connection(), "s", "2026-03-10T08:00:00Z", "2026-03-10T10:00:00Z", 1);
  }
  ASSERT_TRUE(build_activity_page_data(kSummaryDay).ok());
  {
    auto database = open_stored_activity_db();
    insert_event(database->connection(),
                 sample("2026-03-10T09:01:00Z", "Editor", "input_density", "keystrokes:10;seconds:30"));
  }
  clock_->advance(std::chrono::minutes{5});
  const auto page = build_activity_page_data(kSummaryDay);
  ASSERT_TRUE(page.ok()) << page.error_text();
  EXPECT_EQ(page->dashboard.input_density_timeline.size(), 2U);

  const auto rows = summary_rows();
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"2026-03-10T00:00:00Z",
                                               database::opaque_source_id("day", "2026-03-10"), "statistics",
                                               "70", "90000", "60000", "1", "2026-03-12T23:35:00+00:00"}));

  // A day without activity writes nothing.
  ASSERT_TRUE(
      build_activity_page_data(dates::Date{std::chrono::year{2026}, std::chrono::March, std::chrono::day{1}})
          .ok());
  EXPECT_EQ(summary_rows().size(), 1U);
}

TEST(PageDayTest, OnlyAWellFormedDateChoosesADay) {
  EXPECT_EQ(page_day(std::string(" 2026-03-10\t")), kSummaryDay);
  for (const char* text : {"2026-02-30", "", "   ", "10/03/2026", "2026-03-10T00:00:00Z"}) {
    EXPECT_EQ(page_day(std::string(text)), std::nullopt) << text;
  }
  EXPECT_EQ(page_day(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace tavrelo::activity
