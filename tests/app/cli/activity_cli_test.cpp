#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/connection.h"
#include "support/sim_program_fixture.h"

// Activity tracking's switch and dashboard commands as `tavrelo invoke` answers them on a fresh
// data folder, with the clock set by --now.
namespace tavrelo::testing {
namespace {

using ordered = nlohmann::ordered_json;

constexpr const char* kLateEvening = "2026-03-10T23:30:00Z";

class ActivityCli : public SimProgramTest {
 protected:
  ProgramOutput run(const std::string& command, const std::string& args = "{}") {
    return program_.run({"invoke", command, args, "--data-dir", data_.string(), "--now", kLateEvening});
  }
  ordered answer(const std::string& command, const std::string& args = "{}") {
    const auto output = run(command, args);
    EXPECT_EQ(output.exit_code, 0) << command << ": " << output.err;
    return output.exit_code == 0 ? ordered::parse(output.out) : ordered();
  }
  std::string refusal(const std::string& command, const std::string& args = "{}") {
    const auto output = run(command, args);
    EXPECT_EQ(output.exit_code, 1) << command << ": " << output.out;
    return output.err;
  }
  std::vector<std::string> main_texts(const std::string& query) {
    std::vector<std::string> rows;
    auto connection = database::Connection::open((data_ / "tavrelo.db").string());
    auto statement = connection->prepare(query);
    EXPECT_TRUE(statement.ok()) << query;
    while (statement.ok() && statement->step().value_or(false)) rows.push_back(statement->column_text(0));
    return rows;
  }
  void main_sql(const std::string& statements) {
    auto connection = database::Connection::open((data_ / "tavrelo.db").string());
    ASSERT_TRUE(connection->execute(statements).ok()) << connection->error_text();
  }
  std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path activity_db() const { return data_ / "activity" / "activity.db"; }

  // The --now clock runs on from its start: a stamp written by the command lies in that minute,
  // in UTC written +00:00.
  static bool is_written_near_the_clock_start(const ordered& stamp) {
    const std::string text = stamp.get<std::string>();
    return text.starts_with("2026-03-10T23:30:") && text.ends_with("+00:00");
  }
  static ordered stopped(bool enabled, const std::string& reason) {
    return {{"userEnabled", enabled},
            {"captureRunning", false},
            {"queueProcessorRunning", false},
            {"inferenceRunning", false},
            {"disabledReason", reason}};
  }
};

TEST_F(ActivityCli, SwitchGoesThroughConsentPauseAndDisable) {
  EXPECT_EQ(answer("get_activity_runtime_status"), stopped(false, "not_enabled"));
  EXPECT_EQ(main_texts("SELECT value FROM preferences WHERE key = 'activity_enabled'"),
            std::vector<std::string>{"false"});

  EXPECT_EQ(answer("enable_activity_runtime", R"({"consentGranted": false})"),
            stopped(false, "missing_consent"));
  EXPECT_FALSE(std::filesystem::exists(activity_db()));
  EXPECT_EQ(file_text(data_ / ".keys" / "credentials.json").find("TavreloActivityKey"), std::string::npos);
  EXPECT_EQ(refusal("get_pinned_contexts"), "ACTIVITY_KEY_MISSING\n");

  const ordered running = {{"userEnabled", true},
                           {"captureRunning", true},
                           {"queueProcessorRunning", true},
                           {"inferenceRunning", true},
                           {"disabledReason", nullptr}};
  EXPECT_EQ(answer("enable_activity_runtime", R"({"consentGranted": true})"), running);
  EXPECT_NE(file_text(data_ / ".keys" / "credentials.json").find("TavreloActivityKey"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(data_ / "activity" / "activity.key"));
  EXPECT_EQ(answer("get_activity_runtime_status"), running) << "a new process evaluates again";

  EXPECT_EQ(answer("pause_activity_runtime", R"({"mode": "pause_until_tomorrow"})"), stopped(true, "paused"));
  EXPECT_EQ(main_texts("SELECT value FROM preferences WHERE key = 'activity_pause_until'"),
            std::vector<std::string>{"2026-03-11T00:00:00+00:00"});
  EXPECT_EQ(refusal("pause_activity_runtime", R"({"mode": "pause_forever"})"),
            "ACTIVITY_PAUSE_MODE_INVALID\n");
  EXPECT_EQ(main_texts("SELECT value FROM preferences WHERE key = 'activity_pause_until'"),
            std::vector<std::string>{"2026-03-11T00:00:00+00:00"});
  EXPECT_EQ(answer("get_activity_runtime_status"), stopped(true, "paused"));

  main_sql("UPDATE preferences SET value = 'tomorrow' WHERE key = 'activity_pause_until'");
  EXPECT_EQ(refusal("get_activity_runtime_status"), "ACTIVITY_PAUSE_UNTIL_INVALID\n");
  EXPECT_EQ(answer("disable_activity_runtime"), stopped(false, "disabled_by_user"));
  EXPECT_TRUE(main_texts("SELECT value FROM preferences WHERE key = 'activity_pause_until'").empty());
}

TEST_F(ActivityCli, DashboardKeepsPinsAndRulesInTheEncryptedFileOnly) {
  answer("enable_activity_runtime", R"({"consentGranted": true})");
  const std::string label = "Quarterly-Plan-Label";
  for (int pinned = 0; pinned < 2; ++pinned) {
    EXPECT_EQ(answer("pin_activity_context", R"({"kind": "app", "label": ")" + label + R"("})"), nullptr);
  }
  const ordered pins = answer("get_pinned_contexts");
  ASSERT_EQ(pins.size(), 1U);
  EXPECT_EQ(pins[0]["label"], label);
  EXPECT_EQ(pins[0]["cumulativeCount"], 0);
  EXPECT_TRUE(is_written_near_the_clock_start(pins[0]["pinnedAt"])) << pins[0]["pinnedAt"];

  const ordered id =
      answer("set_activity_notification_rule", R"({"ruleType": "break", "threshold": 0, "enabled": false})");
  ASSERT_TRUE(id.is_string());
  EXPECT_EQ(id.get<std::string>().size(), 36U);
  ordered rules = answer("get_activity_notification_rules");
  ASSERT_EQ(rules.size(), 1U);
  EXPECT_TRUE(is_written_near_the_clock_start(rules[0]["createdAt"])) << rules[0]["createdAt"];
  rules[0].erase("createdAt");
  EXPECT_EQ(rules[0], (ordered{{"id", id}, {"ruleType", "break"}, {"threshold", 0}, {"enabled", false}}));
  EXPECT_EQ(answer("delete_activity_notification_rule", R"({"id": "no-such-rule"})"), nullptr);
  EXPECT_EQ(answer("unpin_activity_context", R"({"kind": "app", "label": "nothing pinned"})"), nullptr);
  EXPECT_EQ(answer("hide_and_delete_activity_context", R"({"kind": "Domain", "label": "example.com"})"),
            nullptr);
  EXPECT_NE(
      refusal("set_activity_notification_rule", R"({"ruleType": "break", "threshold": -1, "enabled": true})")
          .find("threshold"),
      std::string::npos)
      << "refused by the argument decoder";

  const std::string database = file_text(activity_db());
  ASSERT_GE(database.size(), 4096U);
  EXPECT_EQ(database.size() % 4096, 0U) << "whole pages";
  EXPECT_NE(database.substr(0, 16), std::string("SQLite format 3\0", 16));
  for (const auto& entry : std::filesystem::directory_iterator(data_ / "activity")) {
    EXPECT_EQ(file_text(entry.path()).find(label), std::string::npos) << entry.path();
  }
  auto plain = database::Connection::open(activity_db().string());
  ASSERT_TRUE(plain.ok());
  EXPECT_FALSE(plain->execute("SELECT count(*) FROM sqlite_master").ok()) << "no plain reader opens it";
}

TEST_F(ActivityCli, ClearingAllHistoryRemovesOnlyTheTrackerAndJournalUsage) {
  answer("enable_activity_runtime", R"({"consentGranted": true})");
  answer("pin_activity_context", R"({"kind": "app", "label": "Editor"})");
  answer("set_activity_notification_rule", R"({"ruleType": "break", "threshold": 50, "enabled": true})");
  std::string events;
  for (const std::string feature : {"activity_tracker", "journal", "clipboard"}) {
    events +=
        "INSERT INTO analytics_events (event_id, occurred_at, feature, action, outcome, surface, created_at) "
        "VALUES ('" +
        feature + "', 't', '" + feature + "', 'opened', 'success', 'background', 't');";
  }
  main_sql(events);
  const auto screenshots = data_ / "screenshots";
  std::filesystem::create_directories(screenshots);
  const std::string digest(64, 'c');
  std::ofstream(screenshots / (digest + ".jpg")) << "jpeg";
  std::ofstream(screenshots / (digest + ".thumb.jpg")) << "jpeg";

  EXPECT_EQ(answer("clear_all_activity_history"), nullptr);
  EXPECT_EQ(main_texts("SELECT feature FROM analytics_events"), std::vector<std::string>{"clipboard"});
  EXPECT_EQ(answer("get_pinned_contexts").size(), 1U);
  EXPECT_EQ(answer("get_activity_notification_rules").size(), 1U);
  EXPECT_TRUE(std::filesystem::is_empty(screenshots));
}

TEST_F(ActivityCli, PendingScreenshotsAndThumbnailsNeedTheKeyAndAStoredHash) {
  const std::string unknown(64, 'a');
  EXPECT_EQ(refusal("get_pending_screenshots"), "ACTIVITY_KEY_MISSING\n");
  EXPECT_EQ(refusal("get_screenshot_thumbnail", ordered{{"hash", unknown}}.dump()), "ACTIVITY_KEY_MISSING\n");

  answer("enable_activity_runtime", R"({"consentGranted": true})");
  EXPECT_EQ(answer("get_pending_screenshots"), ordered::array());
  for (const std::string& hash :
       std::vector<std::string>{unknown, "deadbeef", "../activity/activity.db", std::string(64, 'A')}) {
    EXPECT_EQ(refusal("get_screenshot_thumbnail", ordered{{"hash", hash}}.dump()),
              "Screenshot not found or already deleted by AI processing\n");
  }
  // Nothing was written for the refused names, and no sample was taken by a one-command process.
  const auto screenshots = data_ / "screenshots";
  EXPECT_TRUE(!std::filesystem::exists(screenshots) || std::filesystem::is_empty(screenshots));
  EXPECT_FALSE(std::filesystem::exists(data_ / "activity" / "activity-capture.log"));
}

TEST_F(ActivityCli, PageDataWithoutRecordsIsTheEmptyPageAndWritesNoUsage) {
  const ordered no_key = {{"dashboard",
                           {{"topContexts", ordered::array()},
                            {"inputDensityTimeline", ordered::array()},
                            {"contextSwitchCount", 0}}},
                          {"journal",
                           {{"date", "2026-03-10"},
                            {"truthScore", 0},
                            {"dominantState", "unknown"},
                            {"claims", ordered::array()}}},
                          {"evidence", ordered::array()}};
  for (const char* args : {"{}", R"({"dateString": null})", R"({"dateString": "2026-02-30"})",
                           R"({"dateString": "2026-01-05"})"}) {
    EXPECT_EQ(answer("get_activity_page_data", args), no_key) << args;
  }
  EXPECT_FALSE(std::filesystem::exists(activity_db()));

  answer("enable_activity_runtime", R"({"consentGranted": true})");
  ordered empty_day = no_key;
  empty_day["journal"] = {{"date", "2026-01-05"},
                          {"truthScore", 100},
                          {"dominantState", "deep_work"},
                          {"claims", ordered::array()}};
  EXPECT_EQ(answer("get_activity_page_data", R"({"dateString": " 2026-01-05 "})"), empty_day);
  empty_day["journal"]["date"] = "2026-03-10";
  EXPECT_EQ(answer("get_activity_page_data", R"({"dateString": "   "})"), empty_day) << "blank: today in UTC";
  EXPECT_TRUE(main_texts("SELECT event_id FROM analytics_events WHERE feature = 'activity_tracker'").empty());
  EXPECT_NE(refusal("get_activity_page_data", R"({"dateString": 20260105})").find("dateString"),
            std::string::npos);
}

TEST_F(ActivityCli, TimesheetNeedsNoKey) {
  EXPECT_EQ(answer("export_activity_timesheet", R"({"dateString": "2026-01-02", "format": "csv"})"),
            "Timesheet Export for 2026-01-02\nNot fully implemented yet.");
}

}  // namespace
}  // namespace tavrelo::testing
