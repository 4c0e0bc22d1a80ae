#include "activity/dashboard/page_data.h"

#include <gtest/gtest.h>

#include "activity/dashboard/context_rules.h"
#include "activity/dashboard/day_window.h"
#include "activity/dashboard/input_density.h"
#include "activity/store/activity_database.h"
#include "activity_rows.h"
#include "memory_credential_store.h"
#include "support/scoped_time_zone.h"
#include "support/temp_dir.h"

namespace tavrelo::activity {
namespace {

using tests::at;
using tests::insert_event;
using tests::insert_journal;
using tests::insert_session;
using tests::sample;

const dates::Date kDay{std::chrono::year{2026}, std::chrono::March, std::chrono::day{10}};
const dates::Date kToday{std::chrono::year{2026}, std::chrono::March, std::chrono::day{12}};

TEST(InputDensityTest, ValuesOfEveryShapeGiveTheirCounts) {
  struct Case {
    const char* value;
    std::uint32_t input_events;
    std::uint32_t seconds;
  };
  const Case cases[] = {
      {"keystrokes:40;mouse:20", 60, 60},
      {"keystrokes:12;mouse:3;seconds:30;backspaces:2;wpm:40;sentiment:steady", 15, 30},
      {"keystrokes:abc;seconds:30", 0, 30},
      {"seconds:45;mouse:7", 7, 45},
      {"keystrokes:5;seconds:x", 5, 60},
      {"keystrokes: 5", 0, 60},  // parts are not trimmed
      {"mouse:4;keystrokes:6;keystrokes:100", 10, 60},
      {"250", 250, 60},
      {"abc", 3, 60},
      {"keystrokes:0;mouse:0", 0, 60},
      {"keystrokes:4294967295;mouse:1", 4294967295U, 60},
  };
  for (const Case& c : cases) {
    const InputDensity density = parse_input_density(c.value);
    EXPECT_EQ(density.input_events, c.input_events) << c.value;
    EXPECT_EQ(density.duration_seconds, c.seconds) << c.value;
  }
}

TEST(DayWindowTest, StartsAtTheSingleLocalMidnightOnly) {
  struct Case {
    const char* zone;
    dates::Date day;
    std::optional<const char*> start;
  };
  using std::chrono::April;
  using std::chrono::March;
  using std::chrono::November;
  using std::chrono::September;
  using std::chrono::year;
  const Case cases[] = {
      {"UTC", kDay, "2026-03-10T00:00:00Z"},
      {"Asia/Jakarta", kDay, "2026-03-09T17:00:00Z"},
      {"America/New_York", dates::Date{year{2026}, March, std::chrono::day{8}}, "2026-03-08T05:00:00Z"},
      // Clocks jump from 23:59:59 to 01:00: that midnight never happens.
      {"America/Santiago", dates::Date{year{2024}, September, std::chrono::day{8}}, std::nullopt},
      // Clocks go back from 00:59:59 to 00:00: that midnight happens twice.
      {"America/Havana", dates::Date{year{2024}, November, std::chrono::day{3}}, std::nullopt},
      // Clocks go back from 23:59:59 to 23:00: the next midnight still happens once.
      {"America/Santiago", dates::Date{year{2024}, April, std::chrono::day{7}}, "2024-04-07T04:00:00Z"},
  };
  for (const Case& c : cases) {
    testing::ScopedTimeZone zone(c.zone);
    const auto window = local_day_window(c.day);
    ASSERT_EQ(window.has_value(), c.start.has_value()) << c.zone << " " << dates::format_iso_date(c.day);
    if (!window) continue;
    EXPECT_EQ(window->start, at(*c.start)) << c.zone;
    EXPECT_EQ(window->end - window->start, std::chrono::hours{24}) << c.zone;
  }
}

class PageDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ActivityKeyStore keys(credentials, activity_folder(data.path()).value());
    ASSERT_TRUE(keys.ensure(true).key_present);
    auto opened = open_activity_db(activity_db_path(data.path()).value(), keys.read().value());
    ASSERT_TRUE(opened.ok()) << opened.error_text();
    database.emplace(std::move(*opened));
  }
  database::Connection& connection() { return database->connection(); }

  PageReading read(std::optional<dates::Date> day) {
    auto reading = read_activity_page(connection(), day, kToday);
    EXPECT_TRUE(reading.ok()) << reading.error_text();
    return reading.ok() ? std::move(*reading) : PageReading{};
  }

  static RawActivityEvent visit(const char* time, std::string app, std::optional<std::string> domain,
                                std::optional<std::string> file_title = std::nullopt) {
    RawActivityEvent event = sample(time, std::move(app));
    event.browser_domain = std::move(domain);
    event.active_file_title = std::move(file_title);
    return event;
  }

  testing::ScopedTimeZone utc{"UTC"};
  testing::TempDir data;
  tests::MemoryCredentialStore credentials;
  std::optional<EncryptedDatabase> database;
};

TEST_F(PageDataTest, DayKeepsItsEventsAndTheSessionsOverlappingIt) {
  insert_event(connection(), sample("2026-03-09T23:59:59Z", "Yesterday"));
  insert_event(connection(), sample("2026-03-10T00:00:00Z", "Editor"));
  insert_event(connection(), sample("2026-03-10T23:59:59.5Z", "Editor"));
  insert_event(connection(), sample("2026-03-11T00:00:00Z", "Tomorrow"));
  insert_session(connection(), "began-yesterday", "2026-03-09T23:00:00Z", "2026-03-10T00:30:00Z", 4);
  insert_session(connection(), "inside", "2026-03-10T09:00:00Z", "2026-03-10T10:00:00Z", 2);
  insert_session(connection(), "ended-yesterday", "2026-03-09T20:00:00Z", "2026-03-09T23:59:59Z", 100);
  insert_session(connection(), "begins-at-the-end", "2026-03-11T00:00:00Z", "2026-03-11T01:00:00Z", 1000);

  const PageReading day = read(kDay);
  EXPECT_TRUE(day.found_activity);
  EXPECT_EQ(day.page.dashboard.top_contexts, (std::vector<TopContext>{{"app", "Editor", 2}}));
  EXPECT_EQ(day.page.dashboard.context_switch_count, 6U);
  EXPECT_EQ(day.page.journal.date, "2026-03-10");

  // Without a day: everything recorded, dated today.
  const PageReading recent = read(std::nullopt);
  EXPECT_EQ(recent.page.dashboard.context_switch_count, 1106U);
  EXPECT_EQ(recent.page.dashboard.top_contexts.size(), 3U);
  EXPECT_EQ(recent.page.journal.date, "2026-03-12");

  EXPECT_FALSE(
      read(dates::Date{std::chrono::year{2026}, std::chrono::March, std::chrono::day{1}}).found_activity);
}

TEST_F(PageDataTest, TimelineRunsOldestFirstAndMarksDeepWork) {
  insert_session(connection(), "calm", "2026-03-10T09:00:00Z", "2026-03-10T10:00:00Z", 2);
  insert_session(connection(), "busy", "2026-03-10T11:00:00Z", "2026-03-10T12:00:00Z", 3);
  struct Case {
    const char* time;
    const char* value;
    bool deep_work;
  };
  const Case cases[] = {
      {"2026-03-10T09:10:00Z", "keystrokes:40;mouse:11;seconds:60", true},   // 51 events, 2 switches
      {"2026-03-10T09:20:00Z", "keystrokes:40;mouse:10;seconds:60", false},  // 50 events
      {"2026-03-10T11:10:00Z", "keystrokes:400;seconds:30", false},          // 3 switches
      {"2026-03-10T13:00:00.250Z", "keystrokes:90", true},                   // outside every session
  };
  for (const Case& c : cases) insert_event(connection(), sample(c.time, "Editor", "input_density", c.value));
  insert_event(connection(), sample("2026-03-10T13:30:00Z", "Editor", "input_density"));  // no value
  insert_event(connection(), sample("2026-03-10T13:40:00Z", "Editor", "active_window", "category:Coding"));

  const auto timeline = read(kDay).page.dashboard.input_density_timeline;
  ASSERT_EQ(timeline.size(), std::size(cases));
  for (std::size_t i = 0; i < timeline.size(); ++i) {
    EXPECT_EQ(timeline[i].is_deep_work, cases[i].deep_work) << cases[i].value;
  }
  EXPECT_EQ(timeline[0], (InputDensityPoint{"2026-03-10T09:10:00+00:00", 51, 60, true}));
  EXPECT_EQ(timeline[2].duration_seconds, 30U);
  EXPECT_EQ(timeline[3].timestamp, "2026-03-10T13:00:00.250+00:00");

  const DaySummary summary = summarize_day(read(kDay).page.dashboard);
  EXPECT_EQ(summary.input_events, 51U + 50 + 400 + 90);
  EXPECT_EQ(summary.duration_seconds, 60U + 60 + 30 + 60);
  EXPECT_EQ(summary.deep_work_seconds, 120U);
  EXPECT_EQ(summary.context_switches, 5U);
}

TEST_F(PageDataTest, TopContextsCountEachKindApartFromHiddenOnes) {
  ASSERT_TRUE(
      hide_and_delete_context(connection(), "domain", "hidden.example", at("2026-03-10T08:00:00Z")).ok());
  ASSERT_TRUE(hide_and_delete_context(connection(), "app", "docs.example", at("2026-03-10T08:00:00Z")).ok());
  const RawActivityEvent events[] = {
      visit("2026-03-10T09:00:00Z", "Browser", "docs.example"),
      visit("2026-03-10T09:01:00Z", "Browser", "docs.example"),
      visit("2026-03-10T09:02:00Z", "Browser", "hidden.example"),
      visit("2026-03-10T09:03:00Z", " UNKNOWN ", std::nullopt, "plan.md"),
      visit("2026-03-10T09:04:00Z", "Editor ", std::nullopt, "plan.md"),
      visit("2026-03-10T09:05:00Z", "   ", std::nullopt),
  };
  for (const auto& event : events) insert_event(connection(), event);

  // Equal counts: domains before file titles before applications.
  EXPECT_EQ(read(kDay).page.dashboard.top_contexts, (std::vector<TopContext>{{"app", "Browser", 3},
                                                                             {"domain", "docs.example", 2},
                                                                             {"file_title", "plan.md", 2},
                                                                             {"app", "Editor", 1}}));
}

TEST_F(PageDataTest, TopContextsAreTheTenMostFrequent) {
  for (int app = 1; app <= 12; ++app) {
    for (int seen = 0; seen < app; ++seen) {
      insert_event(connection(), sample("2026-03-10T09:00:00Z", "App" + std::to_string(app)));
    }
  }
  const auto top = read(kDay).page.dashboard.top_contexts;
  ASSERT_EQ(top.size(), 10U);
  for (std::size_t i = 0; i < top.size(); ++i) {
    EXPECT_EQ(top[i].label, "App" + std::to_string(12 - i));
    EXPECT_EQ(top[i].count, 12 - i);
  }
}

TEST_F(PageDataTest, JournalGivesClaimsAndEvidenceWithoutSensitiveValues) {
  insert_journal(connection(), "older", "2026-03-10", R"({"truth_score": 10})", "2026-03-10T20:00:00Z");
  insert_journal(connection(), "newest", "2026-03-10",
                 R"({"date": "2026-03-10", "truth_score": 87, "dominant_state": "distracted",
                     "what_i_did": ["Wrote the plan"], "what_blocked_me": ["Flaky build", 7, "Slow review"],
                     "what_to_continue_tomorrow": "not a list"})",
                 "2026-03-10T22:00:00Z");
  insert_journal(connection(), "other-day", "2026-03-11", R"({"truth_score": 55})", "2026-03-11T22:00:00Z");
  ASSERT_TRUE(
      connection()
          .execute("INSERT INTO evidence_links (journal_id, claim_id, source_type, source_key, source_value, "
                   "timestamp_start, timestamp_end, confidence, privacy_level) VALUES "
                   "('newest', 'what_i_did-0', 'raw_tracker', 'app', 'Editor', 't', 't', 0.75, 'safe'),"
                   "('newest', 'what_i_did-0', 'raw_tracker', 'domain', 'bank.example', 't', 't', 1.7, "
                   "'sensitive'),"
                   "('newest', 'what_blocked_me-0', 'raw_tracker', 'title', 'x', 't', 't', -0.2, ' safe '),"
                   "('newest', 'what_blocked_me-2', 'raw_tracker', 'app', NULL, 't', 't', 1, 'safe'),"
                   "('newest', 'what_blocked_me-2', 'raw_tracker', 'app', 'y', 't', 't', 'high', '  '),"
                   "('older', 'what_i_did-0', 'raw_tracker', 'app', 'z', 't', 't', 0.5, 'safe')")
          .ok())
      << connection().error_text();

  const PageReading day = read(kDay);
  EXPECT_EQ(day.page.journal.truth_score, 87);
  EXPECT_EQ(day.page.journal.dominant_state, "distracted");
  EXPECT_EQ(day.page.journal.claims, (std::vector<JournalClaim>{{"what_i_did-0", "Wrote the plan"},
                                                                {"what_blocked_me-0", "Flaky build"},
                                                                {"what_blocked_me-2", "Slow review"}}));
  EXPECT_EQ(day.page.evidence, (std::vector<EvidenceItem>{
                                   {"what_i_did-0", "app", "Editor", "safe", "visible", 0.75F},
                                   {"what_i_did-0", "domain", "", "sensitive", "hidden_sensitive", 1.0F},
                                   {"what_blocked_me-0", "title", "", " safe ", "hidden_sensitive", 0.0F},
                                   {"what_blocked_me-2", "app", "", "safe", "visible", 1.0F},
                                   {"what_blocked_me-2", "app", "", "unknown", "hidden_sensitive", 0.0F}}));
  EXPECT_FALSE(day.found_activity) << "a journal alone is no activity";

  // Without a day the newest journal of all; with a day that has none, the defaults.
  EXPECT_EQ(read(std::nullopt).page.journal.truth_score, 55);
  const JournalData none =
      read(dates::Date{std::chrono::year{2026}, std::chrono::March, std::chrono::day{9}}).page.journal;
  EXPECT_EQ(none.date, "2026-03-09");
  EXPECT_EQ(none.truth_score, 100);
  EXPECT_EQ(none.dominant_state, "deep_work");
  EXPECT_TRUE(none.claims.empty());
}

TEST_F(PageDataTest, JournalThatIsNoJsonKeepsDefaultsButShowsItsEvidence) {
  insert_journal(connection(), "broken", "2026-03-10", "{not json", "2026-03-10T22:00:00Z");
  ASSERT_TRUE(
      connection()
          .execute("INSERT INTO evidence_links (journal_id, claim_id, source_type, source_key, source_value, "
                   "timestamp_start, timestamp_end, confidence, privacy_level) VALUES "
                   "('broken', 'what_i_did-0', 'raw_tracker', 'app', 'Editor', 't', 't', 0.5, 'safe')")
          .ok());
  const PageReading day = read(kDay);
  EXPECT_EQ(day.page.journal.truth_score, 100);
  EXPECT_EQ(day.page.journal.date, "2026-03-10");
  ASSERT_EQ(day.page.evidence.size(), 1U);
  EXPECT_EQ(day.page.evidence[0].display_value, "Editor");
}

TEST_F(PageDataTest, UnreadableEventsFailTheCallWithTheirError) {
  ASSERT_TRUE(
      connection()
          .execute("INSERT INTO raw_events (timestamp_start, timestamp_end, app_name, event_type, "
                   "privacy_level, created_at) VALUES ('yesterday', 'x', 'a', 'active_window', 'safe', "
                   "'2026-03-10T09:00:00+00:00')")
          .ok());
  EXPECT_FALSE(read_activity_page(connection(), kDay, kToday).ok());
  ASSERT_TRUE(connection().execute("DROP TABLE app_exclusion_rules; DELETE FROM raw_events").ok());
  insert_event(connection(), sample("2026-03-10T09:00:00Z", "Editor"));
  EXPECT_EQ(read(kDay).page.dashboard.top_contexts.size(), 1U) << "rules that cannot be read hide nothing";
}

}  // namespace
}  // namespace tavrelo::activity
