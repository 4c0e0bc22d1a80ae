#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/companion/companion_fixture.h"
#include "database/analytics/analytics_ids.h"
#include "services/companion/companion_export.h"

namespace tavrelo::testing {
namespace {

namespace fs = std::filesystem;
using companion::insert_companion_message;

class CompanionSessions : public CompanionTest {
 protected:
  void TearDown() override {
    companion::set_export_dialogs({});
    CompanionTest::TearDown();
  }
  void write(const std::string& session, const std::string& role, const std::string& content) {
    ASSERT_TRUE(insert_companion_message(session, role, content).ok());
  }
  void later(std::chrono::seconds by) { clock_->advance(by); }

  // Dialogs that answer as scripted and remember what they were asked.
  void answer_dialogs(bool confirm, std::optional<fs::path> path) {
    companion::set_export_dialogs(
        {[this, confirm](std::string_view title, std::string_view message) {
           asked_.push_back(std::string(title) + "|" + std::string(message));
           return confirm;
         },
         [this, path](const companion::SaveRequest& request) {
           asked_.push_back("save|" + request.filter_name + "|" + request.extension + "|" + request.proposed_name);
           return path;
         }});
  }

  std::vector<std::string> asked_;
};

TEST_F(CompanionSessions, ListsSessionsWithAUserMessageNewestFirst) {
  write("old", "user", "Saved prompt (Sum): hello");
  ASSERT_TRUE(companion::touch_companion_session("old").ok());
  later(std::chrono::seconds(5));
  write("answers-only", "ai", "no question");
  write("orphan", "user", "Captured context:\nForeground app: x\nwhy is the sky blue");
  later(std::chrono::seconds(5));
  write("new", "user", "first");
  ASSERT_TRUE(companion::touch_companion_session("new").ok());
  later(std::chrono::seconds(1));
  write("new", "user", "second question");
  write("new", "ai", "answer");

  const Json sessions = ok("get_companion_sessions_cmd");
  EXPECT_EQ(sessions, Json::parse(R"([
    {"session_id":"new","created_at":"2026-01-01 00:00:10","title":"","preview":"second question"},
    {"session_id":"orphan","created_at":"2026-01-01 00:00:05","title":"","preview":"why is the sky blue"},
    {"session_id":"old","created_at":"2026-01-01 00:00:00","title":"","preview":"hello"}])"));
  EXPECT_EQ(ok("get_ai_companion_sessions_cmd"), sessions);
}

TEST_F(CompanionSessions, HistoryIsTheNewestMessagesOldestFirstTiesByInsertion) {
  for (int i = 1; i <= 105; ++i) write("s", i % 2 ? "user" : "ai", "m" + std::to_string(i));  // one second
  const Json all = ok("get_companion_chat_history_cmd", {{"sessionId", "s"}});
  ASSERT_EQ(all.size(), 100u);
  EXPECT_EQ(all.front(), Json::array({"ai", "m6"}));
  EXPECT_EQ(all.back(), Json::array({"user", "m105"}));
  EXPECT_EQ(ok("get_companion_chat_history_cmd", {{"sessionId", "s"}, {"limit", 2}}),
            Json::parse(R"([["ai","m104"],["user","m105"]])"));
  EXPECT_EQ(ok("get_companion_chat_history_cmd", {{"sessionId", "other"}}), Json::array());
}

TEST_F(CompanionSessions, ClearingRemovesMessagesSummaryAndUsageEventsOfOneSession) {
  for (const std::string session : {"a", "b"}) {
    write(session, "user", "q");
    ASSERT_TRUE(companion::touch_companion_session(session).ok());
  }
  EXPECT_EQ(ok("clear_companion_chat_history_cmd", {{"sessionId", "a"}}), Json(nullptr));
  EXPECT_EQ(first_column_texts("SELECT session_id FROM companion_chat_history"), std::vector<std::string>{"b"});
  EXPECT_EQ(first_column_texts("SELECT session_id FROM companion_sessions"), std::vector<std::string>{"b"});
  EXPECT_EQ(first_column_texts("SELECT source_id FROM analytics_events WHERE feature = 'ai_companion'"),
            std::vector<std::string>{database::opaque_source_id("companion", "b")});
}

TEST_F(CompanionSessions, PruningRemovesMessagesAndSummaryRowsByTheirOwnTimes) {
  write("s", "user", "old question");
  ASSERT_TRUE(companion::touch_companion_session("s").ok());
  later(std::chrono::hours(24 * 3));
  write("s", "user", "recent question");
  EXPECT_EQ(ok("clean_old_companion_history_cmd", {{"days", 2}}), Json(nullptr));
  EXPECT_EQ(stored("s"), (std::vector<companion::HistoryMessage>{{"user", "recent question"}}));
  EXPECT_TRUE(first_column_texts("SELECT session_id FROM companion_sessions").empty());
  EXPECT_EQ(ok("get_companion_sessions_cmd"),
            Json::parse(R"([{"session_id":"s","created_at":"2026-01-04 00:00:00","title":"",
                             "preview":"recent question"}])"))
      << "listed from its messages without the summary row";

  later(std::chrono::seconds(1));
  write("s", "user", "this second");
  ok("clean_old_companion_history_cmd", {{"days", 0}});
  EXPECT_EQ(stored("s"), (std::vector<companion::HistoryMessage>{{"user", "this second"}}));
  EXPECT_FALSE(call("clean_old_companion_history_cmd", {{"days", -1}}).ok());
}

TEST_F(CompanionSessions, ExportWritesTheMarkdownAfterTheWarningAndTheSaveDialog) {
  write("trip/..:1", "user", "Plan Rome");
  write("trip/..:1", "ai", "Day 1: Forum");
  const fs::path target = temp_ / "out.md";
  answer_dialogs(true, target);
  EXPECT_EQ(ok("export_companion_session_cmd", {{"sessionId", "trip/..:1"}}), target.string());
  std::ostringstream written;
  written << std::ifstream(target).rdbuf();
  EXPECT_EQ(written.str(),
            "# AI Companion Session Export (trip/..:1)\n\n### User\nPlan Rome\n\n### AI Assistant\nDay 1: Forum\n\n");
  EXPECT_EQ(asked_, (std::vector<std::string>{std::string(companion::kExportWarningTitle) + "|" +
                                                  std::string(companion::kExportWarningText),
                                              "save|Markdown|md|companion-session-trip1.md"}));
}

TEST_F(CompanionSessions, ExportRefusals) {
  write("s", "user", "q");
  answer_dialogs(true, std::nullopt);
  EXPECT_EQ(call("export_companion_session_cmd", {{"sessionId", "unknown"}}).error_text(),
            "Session has no messages to export.");
  EXPECT_EQ(asked_.size(), 1u) << "no save dialog for an empty session";
  EXPECT_EQ(call("export_companion_session_cmd", {{"sessionId", "s"}}).error_text(), "cancelled");

  answer_dialogs(false, temp_ / "never.md");
  EXPECT_EQ(call("export_companion_session_cmd", {{"sessionId", "s"}}).error_text(), "cancelled");
  EXPECT_FALSE(fs::exists(temp_ / "never.md"));

  companion::set_export_dialogs({});
  EXPECT_EQ(call("export_companion_session_cmd", {{"sessionId", "s"}}).error_text(), "cancelled");
}

TEST(CompanionExportName, DropsPathAndReservedCharacters) {
  EXPECT_EQ(companion::proposed_export_name("abc-123"), "companion-session-abc-123.md");
  EXPECT_EQ(companion::proposed_export_name(R"(../..\x/y:z*?"<>|.)"), "companion-session-xyz..md");
  EXPECT_EQ(companion::proposed_export_name("a.....b"), "companion-session-a.b.md");
}

}  // namespace
}  // namespace tavrelo::testing
