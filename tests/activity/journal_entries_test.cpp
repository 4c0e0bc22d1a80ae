#include "activity/journal/journal_entries.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "activity/activity_db_fixture.h"
#include "activity/store/activity_database.h"
#include "support/temp_dir.h"
#include "utils/rfc3339.h"

namespace tavrelo::activity {
namespace {

using Ids = std::vector<std::string>;

class JournalEntriesTest : public tests::ActivityDbTest {
 protected:
  void journal(const std::string& id, const std::string& date, const std::string& title,
               const std::string& state, const std::string& text, const std::string& created_at) {
    sql("INSERT INTO journals (id, date, title, emoji, truth_score, dominant_state, journal_json, "
        "rendered_markdown, created_at, updated_at) VALUES ('" +
        id + "', '" + date + "', " + title + ", '📝', 90, '" + state + "', '{\"kept\":true}', '" + text +
        "', '" + created_at + "', '" + created_at + "')");
  }
  Ids ids(const JournalQuery& query) {
    auto listed = list_journal_entries(connection(), query);
    EXPECT_TRUE(listed.ok()) << listed.error_text();
    Ids out;
    for (const auto& entry : listed.value_or(std::vector<JournalEntry>{})) out.push_back(entry.id);
    return out;
  }
};

TEST_F(JournalEntriesTest, ListingPagesFiltersAndSearchesOnlyWrittenJournals) {
  // 105 older journals, so that the default and the largest page are both short of the total.
  sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 105) "
      "INSERT INTO journals (id, date, title, emoji, truth_score, dominant_state, journal_json, "
      "rendered_markdown, created_at, updated_at) SELECT printf('old%03d', i), '2025-01-01', 'Filler', NULL, "
      "50, "
      "'idle', '{}', 'filler', printf('2025-01-01T10:%02d:%02d+00:00', i / 60, i % 60), 't' FROM n");
  journal("march1", "2026-03-01", "'Quiet Morning'", "deep_work", "wrote notes", "2026-03-01T08:00:00+00:00");
  journal("march2", "2026-03-02", "'Deploy Day'", "meetings", "shipped it", "2026-03-02T09:00:00+00:00");
  // Written late for an earlier day: its creation day is the 2nd.
  journal("backfill", "2026-02-27", "NULL", "light_work", "late entry about the deploy",
          "2026-03-02T23:00:00+00:00");
  journal("pending", "2026-03-03", "'Deploy pending'", "deep_work", "pending", "2026-03-03T09:00:00+00:00");
  journal("empty", "2026-03-04", "'Deploy empty'", "deep_work", "", "2026-03-04T09:00:00+00:00");

  const auto ids_of = [this](JournalQuery query) { return ids(query); };
  const Ids all = ids_of({});
  ASSERT_EQ(all.size(), 20U);
  EXPECT_EQ(Ids(all.begin(), all.begin() + 4), (Ids{"backfill", "march2", "march1", "old105"}));

  struct Case {
    const char* name;
    JournalQuery query;
    std::optional<Ids> expected;
    std::size_t size = 0;
  };
  const Case cases[] = {
      {"limit 0 gives one", {.limit = 0}, Ids{"backfill"}},
      {"negative limit gives one", {.limit = -5}, Ids{"backfill"}},
      {"limit 500 gives at most 100", {.limit = 500}, std::nullopt, 100},
      {"negative offset acts as 0", {.limit = 2, .offset = -3}, Ids{"backfill", "march2"}},
      {"offset skips", {.limit = 2, .offset = 1}, Ids{"march2", "march1"}},
      {"lower case finds a capitalised title and a text", {.search = "deploy"}, Ids{"backfill", "march2"}},
      {"part of a dominant state", {.search = " deep "}, Ids{"march1"}},
      {"pending text never listed", {.search = "pending"}, Ids{}},
      {"date or creation day", {.date_filter = "2026-03-02"}, Ids{"backfill", "march2"}},
      {"a month prefix", {.date_filter = "2026-03"}, Ids{"backfill", "march2", "march1"}},
      {"the stored date of a late journal", {.date_filter = "2026-02-27"}, Ids{"backfill"}},
      {"blank filter ignored", {.limit = 1, .date_filter = "   "}, Ids{"backfill"}},
      {"filter and search combine", {.search = "shipped", .date_filter = "2026-03-02"}, Ids{"march2"}},
      {"underscore keeps its LIKE meaning", {.search = "deep_w"}, Ids{"march1"}},
  };
  for (const Case& c : cases) {
    const Ids got = ids_of(c.query);
    if (c.expected) {
      EXPECT_EQ(got, *c.expected) << c.name;
    } else {
      EXPECT_EQ(got.size(), c.size) << c.name;
    }
  }
}

TEST_F(JournalEntriesTest, RowsThatCannotBeReadAsTextTakeTheirFallbacks) {
  sql("INSERT INTO journals (id, date, title, emoji, truth_score, dominant_state, journal_json, "
      "rendered_markdown, created_at, updated_at) VALUES "
      "('odd', '2026-03-01', X'05', NULL, 90, X'07', '{}', 'text', '2026-03-01T17:05:09.123+00:00', 't')");
  journal("plain", "2026-02-01", "'Title'", "deep_work", "body", "2026-02-01T06:00:00+00:00");
  const auto listed = list_journal_entries(connection(), {});
  ASSERT_TRUE(listed.ok()) << listed.error_text();
  ASSERT_EQ(listed->size(), 2U);
  const JournalEntry& odd = listed->front();
  EXPECT_EQ(odd.title, std::nullopt);
  EXPECT_EQ(odd.emoji, std::nullopt);
  EXPECT_EQ(odd.dominant_state, "unknown");
  EXPECT_EQ(odd.timestamp, "17:05");
  const JournalEntry& plain = listed->back();
  EXPECT_EQ(plain.title, "Title");
  EXPECT_EQ(plain.emoji, "📝");
  EXPECT_EQ(plain.date, "2026-02-01");
  EXPECT_EQ(plain.raw_text, "body");
  EXPECT_EQ(plain.dominant_state, "deep_work");
}

TEST(JournalTimeOfDay, ShowsTheClockAsWrittenOrTheFirstSixteenCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"2026-03-01T17:05:09.123+00:00", "17:05"},  {"2026-03-01T17:05:09Z", "17:05"},
      {"2026-03-01T23:59:00-07:00", "23:59"},  // the next day in UTC; the written offset rules
      {"2026-03-01T17:05:09", "2026-03-01T17:05"}, {"yesterday at five o'clock", "yesterday at fiv"},
      {"äöüäöüäöüäöüäöüäöü", "äöüäöüäöüäöüäöüä"},  {"", ""},
  };
  for (const auto& [created_at, shown] : cases)
    EXPECT_EQ(journal_time_of_day(created_at), shown) << created_at;
}

TEST_F(JournalEntriesTest, EditChangesOnlyTheTextAndTimeAndDeleteLeavesTheEvidence) {
  journal("j1", "2026-03-01", "'Title'", "deep_work", "before", "2026-03-01T08:00:00+00:00");
  sql("INSERT INTO evidence_links (journal_id, claim_id, source_type, source_key, source_value, "
      "timestamp_start, "
      "timestamp_end, confidence, privacy_level) VALUES ('j1', 'c1', 'app', 'k', NULL, 't', 't', 1.0, "
      "'safe');"
      "INSERT INTO user_corrections (journal_id, correction_type, old_value, new_value, created_at) "
      "VALUES ('j1', 'claim', 'a', 'b', 't')");
  const Clock::WallTime now = parse_rfc3339("2026-03-05T10:00:00.5+00:00").value();

  EXPECT_EQ(update_journal_text(connection(), "no-such-journal", "x", now).value(), false);
  EXPECT_EQ(update_journal_text(connection(), "j1", "after", now).value(), true);
  EXPECT_EQ(
      texts("SELECT rendered_markdown || '|' || updated_at || '|' || title || '|' || journal_json || '|' || "
            "created_at FROM journals"),
      (Ids{"after|2026-03-05T10:00:00.500+00:00|Title|{\"kept\":true}|2026-03-01T08:00:00+00:00"}));

  ASSERT_TRUE(delete_journal_row(connection(), "j1").ok());
  ASSERT_TRUE(delete_journal_row(connection(), "j1").ok()) << "a repeated delete is no error";
  EXPECT_TRUE(texts("SELECT id FROM journals").empty());
  EXPECT_EQ(texts("SELECT journal_id FROM evidence_links"), Ids{"j1"});
  EXPECT_EQ(texts("SELECT journal_id FROM user_corrections"), Ids{"j1"});
}

}  // namespace
}  // namespace tavrelo::activity
