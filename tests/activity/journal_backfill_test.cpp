#include "activity/worker/journal_backfill.h"

#include <gtest/gtest.h>

#include "activity_db_fixture.h"
#include "activity_rows.h"
#include "support/scoped_time_zone.h"

namespace tavrelo::activity {
namespace {

using tests::at;

class JournalBackfillTest : public tests::ActivityDbTest {
 protected:
  // `count` events starting at `first` (UTC), a minute apart.
  void events(const char* first, int count) {
    for (int i = 0; i < count; ++i) {
      RawActivityEvent event = tests::sample(first, "code");
      event.timestamp_start += std::chrono::minutes(i);
      event.timestamp_end = event.created_at = event.timestamp_start;
      tests::insert_event(connection(), event);
    }
  }
  void journal(const std::string& date, const std::string& rendered) {
    sql("INSERT INTO journals (id, date, truth_score, dominant_state, journal_json, rendered_markdown, "
        "created_at, updated_at) VALUES ('j" +
        date + "', '" + date + "', 80, 'deep_work', '{}', '" + rendered +
        "', '2026-03-10T00:00:00Z', '2026-03-10T00:00:00Z')");
  }
  std::vector<std::string> selected(const char* now) {
    auto dates = select_backfill_dates(connection(), at(now), in_progress);
    EXPECT_TRUE(dates.ok()) << dates.error_text();
    return dates.value_or({});
  }

  testing::ScopedTimeZone zone{"UTC"};
  JournalDaysInProgress in_progress;
};

using Dates = std::vector<std::string>;

TEST_F(JournalBackfillTest, PicksPastDaysWithMoreThanTwentyEventsAndNoFinishedJournal) {
  events("2026-03-01T08:00:00Z", 20);
  events("2026-03-02T08:00:00Z", 21);
  events("2026-03-03T08:00:00Z", 21);
  events("2026-03-04T08:00:00Z", 21);
  events("2026-03-05T08:00:00Z", 21);
  events("2026-03-06T08:00:00Z", 21);
  journal("2026-03-03", "# Done");
  journal("2026-03-04", "pending");
  journal("2026-03-05", "");
  EXPECT_EQ(selected("2026-03-10T09:00:00Z"),
            (Dates{"2026-03-06", "2026-03-05", "2026-03-04", "2026-03-02"}));
}

TEST_F(JournalBackfillTest, LooksAtTheSevenLatestDaysOnly) {
  for (int day = 1; day <= 8; ++day) events(("2026-03-0" + std::to_string(day) + "T08:00:00Z").c_str(), 21);
  const Dates dates = selected("2026-03-20T09:00:00Z");
  EXPECT_EQ(dates.size(), 7u);
  EXPECT_EQ(dates.back(), "2026-03-02");
}

TEST_F(JournalBackfillTest, TodayOnlyFromTheLastQuarterHourOfTheLocalDay) {
  testing::ScopedTimeZone jakarta{"WIB-7"};
  events("2026-03-10T01:00:00Z", 21);  // 08:00 local
  const struct {
    const char* now;
    Dates dates;
  } cases[] = {
      {"2026-03-10T16:44:59Z", {}},              // 23:44:59 local
      {"2026-03-10T16:45:00Z", {"2026-03-10"}},  // 23:45 local
      {"2026-03-10T17:00:00Z", {"2026-03-10"}},  // already the next local day
  };
  for (const auto& c : cases) EXPECT_EQ(selected(c.now), c.dates) << c.now;
}

TEST_F(JournalBackfillTest, GroupsEventsByTheLocalDate) {
  testing::ScopedTimeZone jakarta{"WIB-7"};
  // 21 events on the UTC date 03-04, of which 11 fall on the local 03-05.
  events("2026-03-04T16:50:00Z", 21);
  EXPECT_EQ(selected("2026-03-10T09:00:00Z"), Dates{});
  events("2026-03-04T18:00:00Z", 10);
  EXPECT_EQ(selected("2026-03-10T09:00:00Z"), Dates{"2026-03-05"});
}

TEST_F(JournalBackfillTest, SkipsADayABackfillIsGenerating) {
  events("2026-03-02T08:00:00Z", 21);
  events("2026-03-03T08:00:00Z", 21);
  EXPECT_EQ(in_progress.claim({"2026-03-03"}), Dates{"2026-03-03"});
  EXPECT_EQ(selected("2026-03-10T09:00:00Z"), Dates{"2026-03-02"});
  EXPECT_EQ(in_progress.claim({"2026-03-02", "2026-03-03"}), Dates{"2026-03-02"});
}

TEST(BackfillMissingJournals, GeneratesEachDateInOrderAndReleasesItsClaim) {
  JournalDaysInProgress in_progress;
  const Dates dates = {"2026-03-06", "06-03-2026", "2026-02-30", "2026-03-02"};
  in_progress.claim(dates);
  const ActivityKey key{std::vector<std::uint8_t>(32, 7)};
  std::vector<std::string> generated;
  const GenerateJournalForDate generate = [&](const ActivityKey& given, const std::filesystem::path& path,
                                              dates::Date day) -> Status {
    EXPECT_EQ(given.bytes(), key.bytes());
    EXPECT_EQ(path, "/data/activity.db");
    // Still claimed while it is generated, so no tick starts it again.
    EXPECT_TRUE(in_progress.contains(dates::format_iso_date(day)));
    generated.push_back(dates::format_iso_date(day));
    return Error("model unreachable");  // a failure does not stop the next date
  };
  backfill_missing_journals("/data/activity.db", key, dates, generate, in_progress);
  EXPECT_EQ(generated, (Dates{"2026-03-06", "2026-03-02"}));
  for (const auto& date : dates) EXPECT_FALSE(in_progress.contains(date)) << date;
}

}  // namespace
}  // namespace tavrelo::activity
