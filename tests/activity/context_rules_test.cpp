#include "activity/dashboard/context_rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "activity/activity_db_fixture.h"
#include "activity/store/activity_database.h"
#include "support/temp_dir.h"
#include "utils/random.h"
#include "utils/rfc3339.h"

namespace tavrelo::activity {
namespace {

class ContextRulesTest : public tests::ActivityDbTest {
 protected:
  // Two events of each recorded context, and one session per project.
  void seed_recorded_contexts() {
    sql("INSERT INTO raw_events (timestamp_start, timestamp_end, app_name, browser_domain, "
        "active_file_title, "
        "event_type, privacy_level, created_at) VALUES "
        "('t', 't', 'Editor', NULL, 'notes.md', 'active_window', 'safe', 't'),"
        "('t', 't', 'Browser', 'example.com', NULL, 'active_window', 'safe', 't'),"
        "('t', 't', 'Terminal', NULL, NULL, 'active_window', 'safe', 't');"
        "INSERT INTO derived_sessions (id, session_start, session_end, focus_session_type, project_tag) "
        "VALUES "
        "('s1', 't', 't', 'deep_work', 'tavrelo'), ('s2', 't', 't', 'light_work', 'other');");
  }

  const Clock::WallTime now = parse_rfc3339("2026-01-02T03:04:05.250+00:00").value();
};

TEST_F(ContextRulesTest, HidingDeletesOnlyTheNamedContextAndAlwaysAppendsTheRuleAsGiven) {
  struct Case {
    std::string kind;
    std::string label;
    std::vector<std::string> apps_left;
    std::vector<std::string> projects_left;
  };
  const std::vector<Case> cases = {
      {"domain", "example.com", {"Editor", "Terminal"}, {"other", "tavrelo"}},
      {"app", "Terminal", {"Browser", "Editor"}, {"other", "tavrelo"}},
      {"application", "Terminal", {"Browser", "Editor"}, {"other", "tavrelo"}},
      {"file_title", "notes.md", {"Browser", "Terminal"}, {"other", "tavrelo"}},
      {"project_tag", "tavrelo", {"Browser", "Editor", "Terminal"}, {"other"}},
      {"Domain", "example.com", {"Browser", "Editor", "Terminal"}, {"other", "tavrelo"}},
  };
  for (const auto& [kind, label, apps_left, projects_left] : cases) {
    sql("DELETE FROM raw_events; DELETE FROM derived_sessions; DELETE FROM app_exclusion_rules;");
    seed_recorded_contexts();
    ASSERT_TRUE(hide_and_delete_context(connection(), kind, label, now).ok()) << kind;
    EXPECT_EQ(texts("SELECT app_name FROM raw_events ORDER BY app_name"), apps_left) << kind;
    EXPECT_EQ(texts("SELECT project_tag FROM derived_sessions ORDER BY project_tag"), projects_left) << kind;
    EXPECT_EQ(texts("SELECT rule_type || '|' || pattern || '|' || created_at FROM app_exclusion_rules"),
              std::vector<std::string>{kind + "|" + label + "|2026-01-02T03:04:05.250+00:00"})
        << kind;
  }
}

TEST_F(ContextRulesTest, HidingTwiceAppendsTwoRulesAndAFailedDeletionAppendsNone) {
  seed_recorded_contexts();
  ASSERT_TRUE(hide_and_delete_context(connection(), "domain", "example.com", now).ok());
  ASSERT_TRUE(hide_and_delete_context(connection(), "domain", "example.com", now).ok());
  EXPECT_EQ(texts("SELECT pattern FROM app_exclusion_rules").size(), 2U);

  sql("DROP TABLE derived_sessions;");
  EXPECT_FALSE(hide_and_delete_context(connection(), "project_tag", "tavrelo", now).ok());
  EXPECT_EQ(texts("SELECT pattern FROM app_exclusion_rules").size(), 2U);
}

TEST_F(ContextRulesTest, ClearingEmptiesTheRecordingsAndKeepsWhatTheUserSet) {
  seed_recorded_contexts();
  sql("INSERT INTO journals (id, date, truth_score, dominant_state, journal_json, rendered_markdown, "
      "created_at, "
      "updated_at) VALUES ('j', '2026-01-01', 70, 'deep_work', '{}', '', 't', 't');"
      "INSERT INTO evidence_links (journal_id, claim_id, source_type, source_key, timestamp_start, "
      "timestamp_end, confidence, privacy_level) VALUES ('j', 'c', 'raw_tracker', 'k', 't', 't', 0.5, "
      "'safe');"
      "INSERT INTO privacy_actions (timestamp, action_type, reason_code, privacy_level, created_at) "
      "VALUES ('t', 'skipped', 'sensitive_app', 'sensitive', 't');"
      "INSERT INTO processing_queue (screenshot_ref_hash, status, created_at, updated_at, expires_at, "
      "privacy_level) VALUES ('h', 'pending', 't', 't', 't', 'safe');"
      "INSERT INTO app_exclusion_rules (rule_type, pattern, created_at) VALUES ('app', 'Games', 't');"
      "INSERT INTO circadian_baselines (hour_of_day, total_wpm, samples_count) VALUES (9, 30, 1);"
      "INSERT INTO user_corrections (journal_id, correction_type, created_at) VALUES ('j', 'title', 't');"
      "INSERT INTO runtime_health (id, activity_status, updated_at) VALUES (1, 'running', 't');");
  ASSERT_TRUE(pin_context(connection(), "app", "Editor", now).ok());
  ASSERT_TRUE(add_notification_rule(connection(), "break", 50, true, now).ok());

  ASSERT_TRUE(clear_recorded_activity(connection()).ok());
  for (const std::string table : {"raw_events", "derived_sessions", "journals", "evidence_links",
                                  "privacy_actions", "processing_queue"}) {
    EXPECT_EQ(texts("SELECT count(*) FROM " + table), std::vector<std::string>{"0"}) << table;
  }
  for (const std::string table : {"app_exclusion_rules", "circadian_baselines", "user_corrections",
                                  "runtime_health", "pinned_contexts", "activity_notification_rules"}) {
    EXPECT_EQ(texts("SELECT count(*) FROM " + table), std::vector<std::string>{"1"}) << table;
  }
}

TEST_F(ContextRulesTest, ScreenshotFilesGoAndOtherFilesStay) {
  const auto folder = data.path() / "screenshots";
  std::filesystem::create_directories(folder);
  const std::string digest(64, 'a');
  const std::vector<std::string> removed = {digest + ".jpg", digest + ".thumb.jpg"};
  const std::vector<std::string> kept = {"notes.jpg", std::string(64, 'A') + ".jpg", digest + ".png",
                                         digest.substr(1) + ".jpg"};
  for (const auto& names : {removed, kept})
    for (const auto& name : names) std::ofstream(folder / name) << "x";

  EXPECT_EQ(delete_screenshot_files(folder), removed.size());
  for (const auto& name : removed) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  EXPECT_EQ(delete_screenshot_files(data.path() / "missing"), 0U);
}

TEST_F(ContextRulesTest, NotificationRulesAreStoredListedAndDeleted) {
  const auto id = add_notification_rule(connection(), "focus_drop", 0, false, now);
  ASSERT_TRUE(id.ok()) << id.error_text();
  EXPECT_TRUE(is_uuid_text(*id));
  EXPECT_EQ(texts("SELECT threshold || ',' || enabled FROM activity_notification_rules"),
            std::vector<std::string>{"0,0"});
  ASSERT_TRUE(
      add_notification_rule(connection(), "break", 4294967295U, true, now - std::chrono::hours(1)).ok());

  auto rules = list_notification_rules(connection());
  ASSERT_TRUE(rules.ok()) << rules.error_text();
  ASSERT_EQ(rules->size(), 2U);
  EXPECT_EQ((*rules)[0].rule_type, "break");
  EXPECT_EQ((*rules)[0].threshold, 4294967295U);
  EXPECT_TRUE((*rules)[0].enabled);
  EXPECT_EQ((*rules)[1].id, *id);
  EXPECT_FALSE((*rules)[1].enabled);
  EXPECT_EQ((*rules)[1].created_at, "2026-01-02T03:04:05.250+00:00");

  ASSERT_TRUE(delete_notification_rule(connection(), "no-such-rule").ok());
  ASSERT_TRUE(delete_notification_rule(connection(), *id).ok());
  EXPECT_EQ(list_notification_rules(connection())->size(), 1U);
}

TEST_F(ContextRulesTest, ListedTimesAreRenderedAnewAndAnUnreadableRuleTimeFailsTheList) {
  sql("INSERT INTO activity_notification_rules (id, rule_type, threshold, created_at) "
      "VALUES ('a', 'break', 5, '2026-01-02T10:04:05+07:00');");
  EXPECT_EQ(list_notification_rules(connection()).value().at(0).created_at, "2026-01-02T03:04:05+00:00");
  sql("INSERT INTO activity_notification_rules (id, rule_type, threshold, created_at) "
      "VALUES ('b', 'break', 5, 'yesterday');");
  EXPECT_FALSE(list_notification_rules(connection()).ok());
}

TEST_F(ContextRulesTest, PinningAPairTwiceKeepsTheFirstPin) {
  ASSERT_TRUE(pin_context(connection(), "app", "Editor", now).ok());
  ASSERT_TRUE(pin_context(connection(), "app", "Editor", now + std::chrono::minutes(5)).ok());
  ASSERT_TRUE(pin_context(connection(), "domain", "Editor", now + std::chrono::minutes(1)).ok());

  auto pins = list_pinned_contexts(connection(), now);
  ASSERT_TRUE(pins.ok()) << pins.error_text();
  ASSERT_EQ(pins->size(), 2U);
  EXPECT_EQ((*pins)[0].kind, "app");
  EXPECT_EQ((*pins)[0].label, "Editor");
  EXPECT_EQ((*pins)[0].cumulative_count, 0U);
  EXPECT_EQ((*pins)[0].pinned_at, "2026-01-02T03:04:05.250+00:00");
  EXPECT_TRUE(is_uuid_text((*pins)[0].id));
  EXPECT_EQ((*pins)[1].kind, "domain");

  ASSERT_TRUE(unpin_context(connection(), "app", "Nothing").ok());
  ASSERT_TRUE(unpin_context(connection(), "app", "Editor").ok());
  EXPECT_EQ(list_pinned_contexts(connection(), now)->size(), 1U);
}

TEST_F(ContextRulesTest, PinWithAnUnreadableTimeIsListedAtTheCurrentTime) {
  sql("INSERT INTO pinned_contexts (id, kind, label, pinned_at) VALUES ('p', 'app', 'Editor', 'someday');");
  auto pins = list_pinned_contexts(connection(), now);
  ASSERT_TRUE(pins.ok()) << pins.error_text();
  EXPECT_EQ(pins->at(0).pinned_at, format_rfc3339(now));
  EXPECT_EQ(texts("SELECT pinned_at FROM pinned_contexts"), std::vector<std::string>{"someday"});
}

}  // namespace
}  // namespace tavrelo::activity
