#include "commands/tasks/todoist_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "database/preference_store.h"
#include "fakes/fake_todoist.h"
#include "services/tasks/store/todoist_task_map.h"
#include "services/tasks/todoist_api_base.h"
#include "services/tasks/todoist_token.h"
#include "task_commands_fixture.h"
#include "utils/threads/background_work.h"

namespace tavrelo::commands::tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kNoToken = "No Todoist token configured. Please save your API token first.";

// The Todoist link's commands against the fake Todoist.
class TodoistCommandsTest : public TaskCommandsTest {
 protected:
  void SetUp() override {
    TaskCommandsTest::SetUp();
    ASSERT_TRUE(tasks::set_todoist_api_base(todoist_.api_base()).ok());
  }
  void TearDown() override {
    EXPECT_TRUE(runtime::wait_for_background_work());
    ASSERT_TRUE(tasks::set_todoist_api_base(tasks::kDefaultTodoistApiBase).ok());
  }

  std::string failure(const std::string& command, Json args = Json::object()) {
    auto answer = call(command, std::move(args));
    return answer.ok() ? "(succeeded)" : answer.error_text();
  }
  Json status(bool connected, bool has_token, Json last_synced, Json error) {
    return {{"isConnected", connected}, {"hasToken", has_token},       {"lastSyncedAt", last_synced},
            {"error", error},           {"autoSyncOnComplete", false}, {"autoPushNew", true}};
  }

  fakes::FakeTodoist todoist_;
};

TEST_F(TodoistCommandsTest, TheTokenIsStoredTrimmedShownMaskedAndBlankDisconnects) {
  EXPECT_EQ(ok("todoist_get_token_masked"), Json(nullptr));
  const std::string token(36, 'a');
  EXPECT_EQ(ok("todoist_save_token", {{"token", "  \u00a0" + token + "wxyz\n"}}), Json(nullptr));
  EXPECT_EQ(tasks::get_todoist_token(), token + "wxyz");
  EXPECT_EQ(ok("todoist_get_token_masked"), "***...wxyz");
  EXPECT_EQ(ok("todoist_get_sync_status")["hasToken"], true);

  (void)ok("todoist_save_token", {{"token", "abcd"}});
  EXPECT_EQ(ok("todoist_get_token_masked"), "****");

  (void)ok("todoist_save_token", {{"token", "   "}});
  EXPECT_EQ(database::read_preference("todoist_api_token").value(), std::nullopt);
  const Json disconnected = ok("todoist_get_sync_status");
  EXPECT_EQ(disconnected["isConnected"], false);
  EXPECT_EQ(disconnected["hasToken"], false);
}

TEST_F(TodoistCommandsTest, StatusComesFromSavedStateAndTheConnectionTestAsksTodoist) {
  (void)ok("todoist_set_sync_prefs", {{"autoSyncOnComplete", false}, {"autoPushNew", true}});
  EXPECT_EQ(database::read_preference("todoist_auto_sync_on_complete").value(), "false");
  EXPECT_EQ(database::read_preference("todoist_auto_push_new").value(), "true");

  EXPECT_EQ(ok("todoist_test_connection"),
            status(false, false, nullptr, "No token saved. Enter your Todoist API token first."));

  (void)ok("todoist_save_token", {{"token", "tok-1"}});
  ASSERT_TRUE(database::write_preference("todoist_last_synced_at", "2025-03-01T08:00:00.000000+00:00").ok());
  EXPECT_EQ(ok("todoist_get_sync_status"), status(true, true, "2025-03-01T08:00:00.000000+00:00", nullptr));
  EXPECT_THAT(todoist_.request_lines(), IsEmpty());

  EXPECT_EQ(ok("todoist_test_connection"), status(true, true, "2025-03-05T10:00:00+00:00", nullptr));
  EXPECT_EQ(ok("todoist_get_sync_status")["lastSyncedAt"], "2025-03-01T08:00:00.000000+00:00");

  todoist_.set_reply("GET", "/projects", {401, "nope", {}});
  EXPECT_EQ(ok("todoist_test_connection"), status(false, true, "2025-03-01T08:00:00.000000+00:00",
                                                  "Unauthorized: API token is invalid or missing."));
  EXPECT_THAT(todoist_.request_lines(), ElementsAre("GET /projects", "GET /projects"));
}

TEST_F(TodoistCommandsTest, ProjectsAndForceSyncNeedAToken) {
  EXPECT_EQ(failure("todoist_get_projects"), kNoToken);
  EXPECT_EQ(failure("todoist_force_sync"), kNoToken);
  EXPECT_EQ(events_.count("todoist-sync-started"), 0u);

  (void)ok("todoist_save_token", {{"token", "tok-1"}});
  todoist_.set_projects({{{"id", "p1"}, {"name", "Inbox"}}});
  EXPECT_EQ(ok("todoist_get_projects"), Json::parse(R"([{"id":"p1","name":"Inbox","color":null}])"));
}

// An empty account, so that the run on the program's runtime has no pause to wait through.
TEST_F(TodoistCommandsTest, ForceSyncAnswersAtOnceAndMappedIdsListTheLinks) {
  EXPECT_THAT(ok("todoist_get_mapped_task_ids"), IsEmpty());
  const std::string linked = create({{"title", "linked"}});
  ASSERT_TRUE(tasks::store_todoist_mapping(linked, "41").ok());
  EXPECT_THAT(ok("todoist_get_mapped_task_ids"), ElementsAre(linked));

  (void)ok("todoist_save_token", {{"token", "tok-1"}});
  todoist_.reply(200, R"({"full_sync":true,"items":[]})");
  EXPECT_EQ(ok("todoist_force_sync"), Json(nullptr));
  ASSERT_TRUE(runtime::wait_for_background_work());
  EXPECT_THAT(events_.payloads_of("todoist-sync-complete"), ElementsAre(Json(0)));
  EXPECT_EQ(ok("tasks_get_detail", {{"id", linked}})["status"], "completed");
  EXPECT_THAT(ok("todoist_get_mapped_task_ids"), IsEmpty());
}

}  // namespace
}  // namespace tavrelo::commands::tests
