#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "database/preference_store.h"
#include "fakes/fake_todoist.h"
#include "services/tasks/store/todoist_task_map.h"
#include "services/tasks/todoist_api_base.h"
#include "support/shared_sql.h"
#include "task_commands_fixture.h"
#include "utils/threads/background_work.h"

namespace tavrelo::commands::tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The commands' Todoist follow-ups, against the fake Todoist.
class TodoistFollowUpTest : public TaskCommandsTest {
 protected:
  void SetUp() override {
    TaskCommandsTest::SetUp();
    ASSERT_TRUE(tasks::set_todoist_api_base(todoist_.api_base()).ok());
  }
  void TearDown() override { ASSERT_TRUE(tasks::set_todoist_api_base(tasks::kDefaultTodoistApiBase).ok()); }

  void switches(const char* sync_on_complete, const char* push_new) {
    ASSERT_TRUE(database::write_preference("todoist_auto_sync_on_complete", sync_on_complete).ok());
    ASSERT_TRUE(database::write_preference("todoist_auto_push_new", push_new).ok());
  }
  void save_token() { ASSERT_TRUE(database::write_preference("todoist_api_token", "tok-9").ok()); }
  // The requests once every follow-up started so far is over.
  std::vector<std::string> requests() {
    EXPECT_TRUE(runtime::wait_for_background_work());
    return todoist_.request_lines();
  }
  std::string mapped_task(const char* todoist_id) {
    const std::string id = create({{"title", "mapped"}});
    EXPECT_TRUE(tasks::store_todoist_mapping(id, todoist_id).ok());
    return id;
  }

  fakes::FakeTodoist todoist_;
};

TEST_F(TodoistFollowUpTest, ANewTaskIsPushedOnlyWhenTheSwitchIsExactlyTrueAndATokenIsSaved) {
  switches("false", "true");
  create({{"title", "no token yet"}});
  EXPECT_THAT(requests(), IsEmpty());

  save_token();
  switches("false", "True");
  create({{"title", "capitalised switch"}});
  EXPECT_THAT(requests(), IsEmpty());

  switches("false", "true");
  const std::string id =
      create({{"title", "Beli susu"}, {"priority", 1}, {"tags", {"x"}}, {"recurrence", "daily"}});
  EXPECT_THAT(requests(), ElementsAre("POST /tasks"));
  EXPECT_EQ(todoist_.requests()[0].header("authorization"), "Bearer tok-9");
  EXPECT_EQ(todoist_.requests()[0].body, R"({"content":"Beli susu","priority":4})");
  EXPECT_EQ(tasks::get_mapped_todoist_id(id), "t1");

  (void)ok("tasks_update", {{"id", id}, {"input", {{"title", "renamed"}}}});
  EXPECT_THAT(requests(), ElementsAre("POST /tasks"));
}

// The linked tasks are made with both switches off, so that no push of theirs runs meanwhile.
TEST_F(TodoistFollowUpTest, CompletionClosesOnlyUnderTheCompletionSwitch) {
  save_token();
  const std::string first = mapped_task("77");
  const std::string second = mapped_task("78");
  const std::string unlinked = create({{"title", "unlinked"}});
  switches("false", "true");
  (void)ok("tasks_complete", {{"id", first}});
  EXPECT_THAT(requests(), IsEmpty());

  switches("true", "false");
  (void)ok("tasks_complete", {{"id", second}});
  (void)ok("tasks_complete", {{"id", unlinked}});
  EXPECT_THAT(requests(), ElementsAre("POST /tasks/78/close"));
  EXPECT_EQ(tasks::get_mapped_todoist_id(second), "78");
}

TEST_F(TodoistFollowUpTest, DeletionRemovesTheRemoteTaskUnderEitherSwitch) {
  save_token();
  const std::string kept = mapped_task("80");
  const std::string removed = mapped_task("81");
  const std::string also_removed = mapped_task("82");
  (void)ok("tasks_delete", {{"id", kept}});
  EXPECT_THAT(requests(), IsEmpty());
  EXPECT_EQ(tasks::get_mapped_todoist_id(kept), "80");

  switches("false", "true");
  (void)ok("tasks_delete", {{"id", removed}});
  switches("true", "false");
  (void)ok("tasks_delete", {{"id", also_removed}});
  // Two detached follow-ups: either may reach Todoist first.
  EXPECT_THAT(requests(), UnorderedElementsAre("DELETE /tasks/81", "DELETE /tasks/82"));
  EXPECT_EQ(tasks::get_mapped_todoist_id(removed), std::nullopt);
  EXPECT_EQ(tasks::get_mapped_todoist_id(also_removed), std::nullopt);
}

TEST_F(TodoistFollowUpTest, BulkChangesNeverReachTodoist) {
  save_token();
  const std::string a = mapped_task("90");
  const std::string b = mapped_task("91");
  switches("true", "true");
  (void)ok("tasks_bulk_mutate", {{"ops", {{"complete", a, nullptr}, {"delete", b, nullptr}}}});
  EXPECT_THAT(requests(), IsEmpty());
}

}  // namespace
}  // namespace tavrelo::commands::tests
