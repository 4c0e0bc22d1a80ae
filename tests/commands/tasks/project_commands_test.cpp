#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/shared_sql.h"
#include "task_commands_fixture.h"

namespace tavrelo::commands::tests {
namespace {

using tavrelo::testing::execute_shared_sql;
using tavrelo::testing::first_column_texts;
using Texts = std::vector<std::string>;

TEST_F(TaskCommandsTest, ProjectsCountTheirLiveTasksSubtasksIncluded) {
  const Json project = ok("tasks_create_project", {{"input", {{"name", "Home"}, {"color", "#e11d48"}}}});
  EXPECT_EQ(project.dump(),
            R"({"id":")" + project["id"].get<std::string>() +
                R"(","name":"Home","description":null,"icon":null,"color":"#e11d48",)"
                R"("isArchived":false,"sortOrder":1,"activeTaskCount":0,"completedTaskCount":0,)"
                R"("createdAt":"2025-03-05T10:00:00+00:00"})");
  const std::string id = project["id"];
  const std::string parent = create({{"title", "active"}, {"projectId", id}});
  create({{"title", "subtask"}, {"projectId", id}, {"parentId", parent}});
  const std::string done = create({{"title", "done"}, {"projectId", id}});
  const std::string gone = create({{"title", "gone"}, {"projectId", id}});
  (void)ok("tasks_complete", {{"id", done}});
  (void)ok("tasks_delete", {{"id", gone}});
  events_.clear();

  const Json listed = ok("tasks_get_projects");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["activeTaskCount"], 2);
  EXPECT_EQ(listed[0]["completedTaskCount"], 1);
  EXPECT_THAT(events_.all(), ::testing::IsEmpty());
}

TEST_F(TaskCommandsTest, AProjectUpdateMergesAndCannotClear) {
  const std::string id =
      ok("tasks_create_project", {{"input", {{"name", "Work"}, {"description", "d"}, {"icon", "💼"}}}})["id"];
  const Json renamed =
      ok("tasks_update_project", {{"id", id}, {"input", {{"name", "Office"}, {"description", nullptr}}}});
  EXPECT_EQ(renamed["name"], "Office");
  EXPECT_EQ(renamed["description"], "d");
  EXPECT_EQ(renamed["icon"], "💼");

  EXPECT_EQ(ok("tasks_archive_project", {{"id", id}})["isArchived"], true);
  EXPECT_EQ(ok("tasks_archive_project", {{"id", id}})["isArchived"], true);
  EXPECT_EQ(ok("tasks_update_project", {{"id", id}, {"input", {{"isArchived", false}}}})["isArchived"],
            false);
  EXPECT_EQ(ok("tasks_get_projects")[0]["sortOrder"], 1);
}

TEST_F(TaskCommandsTest, UnknownProjectsAreNotFoundAndNothingChanges) {
  for (const char* command : {"tasks_archive_project", "tasks_update_project"}) {
    const auto refused = call(command, {{"id", "p-none"}, {"input", Json::object()}});
    EXPECT_EQ(refused.error_text(), "Project not found (p-none): Query returned no rows") << command;
  }
  EXPECT_EQ(call("tasks_create_project", {{"input", {{"description", "no name"}}}}).error_text(),
            "invalid args `input` for command `tasks_create_project`: missing field `name`");
  EXPECT_EQ(first_column_texts("SELECT COUNT(*) FROM todo_projects"), Texts{"0"});
}

TEST_F(TaskCommandsTest, ProjectsAreListedByPositionArchivedOnesIncluded) {
  const std::string first = ok("tasks_create_project", {{"input", {{"name", "Same"}}}})["id"];
  const std::string second = ok("tasks_create_project", {{"input", {{"name", "Same"}}}})["id"];
  (void)ok("tasks_archive_project", {{"id", first}});
  execute_shared_sql("UPDATE todo_projects SET sort_order = 9 WHERE id = '" + first + "'");
  Texts order;
  for (const auto& project : ok("tasks_get_projects")) order.push_back(project["id"]);
  EXPECT_EQ(order, (Texts{second, first}));
  EXPECT_EQ(ok("tasks_create_project", {{"input", {{"name", "Third"}}}})["sortOrder"], 10);
}

TEST_F(TaskCommandsTest, SmartFoldersKeepTheirFilterVerbatimInOrder) {
  EXPECT_EQ(ok("tasks_get_smart_folders"), Json::array());
  const Json first = ok("tasks_create_smart_folder", {{"name", ""}, {"filterQuery", "p1 & #work | due<7d"}});
  const Json second = ok("tasks_create_smart_folder", {{"name", "Later"}, {"filterQuery", ""}});
  EXPECT_EQ(first["sortOrder"], 1);
  EXPECT_EQ(second["sortOrder"], 2);
  EXPECT_EQ(ok("tasks_get_smart_folders").dump(), "[" + first.dump() + "," + second.dump() + "]");
  EXPECT_EQ(first.dump(), R"({"id":")" + first["id"].get<std::string>() +
                              R"(","name":"","filterQuery":"p1 & #work | due<7d","sortOrder":1,)"
                              R"("createdAt":"2025-03-05T10:00:00+00:00"})");
  EXPECT_EQ(
      call("tasks_create_smart_folder", {{"name", "x"}}).error_text(),
      "invalid args `filterQuery` for command `tasks_create_smart_folder`: command tasks_create_smart_folder "
      "missing required key filterQuery");
}

}  // namespace
}  // namespace tavrelo::commands::tests
