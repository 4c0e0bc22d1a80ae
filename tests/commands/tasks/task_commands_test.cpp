#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "database/shared_connection.h"
#include "support/shared_sql.h"
#include "task_commands_fixture.h"

namespace tavrelo::commands::tests {
namespace {

using namespace std::chrono_literals;
using tavrelo::testing::execute_shared_sql;
using tavrelo::testing::first_column_texts;
using ::testing::ElementsAre;
using Texts = std::vector<std::string>;

const Json kTasksCache = Json{{"surface", "tasks"}};

Texts titles(const Json& list) {
  Texts out;
  for (const auto& item : list) out.push_back(item["title"]);
  return out;
}

TEST_F(TaskCommandsTest, CreatingAnnouncesTheChangeInOrder) {
  const Json task = ok("tasks_create", {{"input", {{"title", "Beli susu"}}}});
  Texts keys;
  for (const auto& [key, value] : task.items()) keys.push_back(key);
  EXPECT_EQ(keys,
            (Texts{"id", "title", "description", "status", "priority", "projectId", "parentId", "dueDate",
                   "recurrence", "tags", "isDeleted", "createdAt", "completedAt", "sortOrder"}));
  EXPECT_EQ(task["status"], "active");
  EXPECT_EQ(task["priority"], 0);
  EXPECT_EQ(task["tags"], Json::array());
  EXPECT_EQ(task["createdAt"], "2025-03-05T10:00:00+00:00");
  EXPECT_EQ(task["sortOrder"], 1);
  EXPECT_EQ(events_.all(), (std::vector<std::pair<std::string, Json>>{{"tasks:updated", nullptr},
                                                                      {"cache:invalidated", kTasksCache}}));
}

TEST_F(TaskCommandsTest, ARefusedChangeAnnouncesNothing) {
  const std::string id = create({{"title", "a"}});
  events_.clear();
  const std::pair<const char*, std::string> refused[] = {
      {"tasks_create", R"({"input":{"id":")" + id + R"(","title":"b"}})"},
      {"tasks_create", R"({"input":{"title":"b","parentId":"none"}})"},
      {"tasks_update", R"({"id":"none","input":{"title":"b"}})"},
      {"tasks_complete", R"({"id":"none"})"},
      {"tasks_bulk_mutate",
       R"({"ops":[{"opType":"complete","taskId":")" + id + R"("},["frobnicate","x",null]]})"},
  };
  for (const auto& [command, arguments] : refused)
    EXPECT_FALSE(call_text(command, arguments).ok()) << arguments;
  EXPECT_THAT(events_.all(), ::testing::IsEmpty());
  EXPECT_EQ(first_column_texts("SELECT status FROM todo_tasks"), Texts{"active"});
}

TEST_F(TaskCommandsTest, RecordArgumentsAreReadStrictly) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"input":{"title":"a","title":"b"}})",
       "invalid args `input` for command `tasks_create`: duplicate field `title`"},
      {R"({"input":{"description":"d"}})",
       "invalid args `input` for command `tasks_create`: missing field `title`"},
      {R"({"input":{"Title":"a"}})",
       "invalid args `input` for command `tasks_create`: missing field `title`"},
      {R"({})",
       "invalid args `input` for command `tasks_create`: command tasks_create missing required key input"},
      {R"({"input":{"title":"a","priority":1.5}})",
       "invalid args `input` for command `tasks_create`: invalid type: floating point `1.5`, expected i64"},
  };
  for (const auto& [arguments, error] : cases) {
    const auto refused = call_text("tasks_create", arguments);
    ASSERT_FALSE(refused.ok()) << arguments;
    EXPECT_EQ(refused.error_text(), error) << arguments;
  }
  EXPECT_EQ(
      call_text("tasks_update", R"({"id":"x","input":{"dueDate":null,"dueDate":"2025-01-01"}})").error_text(),
      "invalid args `input` for command `tasks_update`: duplicate field `dueDate`");
  EXPECT_EQ(first_column_texts("SELECT COUNT(*) FROM todo_tasks"), Texts{"0"});
}

TEST_F(TaskCommandsTest, UpdatingOneFieldKeepsTheOthers) {
  const std::string id =
      create({{"title", "a"}, {"description", "d"}, {"dueDate", "2025-03-06"}, {"tags", {"x"}}});
  const Json updated = ok("tasks_update", {{"id", id}, {"input", {{"title", "b"}, {"status", "completed"}}}});
  EXPECT_EQ(updated["title"], "b");
  EXPECT_EQ(updated["description"], "d");
  EXPECT_EQ(updated["dueDate"], "2025-03-06");
  EXPECT_EQ(updated["status"], "active");
  EXPECT_EQ(ok("tasks_update",
               {{"id", id}, {"input", {{"dueDate", nullptr}, {"description", nullptr}}}})["dueDate"],
            nullptr);
  EXPECT_EQ(ok("tasks_get_detail", {{"id", id}})["description"], "d");
}

TEST_F(TaskCommandsTest, TodaysListComesFromMemoryForFewerThan300Seconds) {
  create({{"title", "due"}, {"dueDate", "2025-03-05"}});
  EXPECT_EQ(titles(ok("tasks_get_today")), Texts{"due"});
  // Written behind the commands' back: not seen while the list is fresh.
  execute_shared_sql("UPDATE todo_tasks SET title = 'renamed'");
  clock_->advance(299s);
  EXPECT_EQ(titles(ok("tasks_get_today")), Texts{"due"});
  clock_->advance(1s);
  EXPECT_EQ(titles(ok("tasks_get_today")), Texts{"renamed"});
}

TEST_F(TaskCommandsTest, EveryChangeEmptiesTodaysList) {
  const std::string a = create({{"title", "a"}, {"dueDate", "2025-03-01"}});
  const std::string b = create({{"title", "b"}, {"dueDate", "2025-03-02"}});
  const std::pair<const char*, Json> changes[] = {
      {"tasks_create", {{"input", {{"title", "c"}}}}},
      {"tasks_update", {{"id", b}, {"input", {{"priority", 1}}}}},
      {"tasks_complete", {{"id", a}, {"withPomodoroBoost", nullptr}}},
      {"tasks_delete", {{"id", "no-such-task"}}},
      {"tasks_bulk_mutate", {{"ops", Json::array()}}},
      {"tasks_update_order", {{"taskIds", Json::array()}}},
  };
  for (const auto& [command, arguments] : changes) {
    (void)ok("tasks_get_today");
    execute_shared_sql("UPDATE todo_tasks SET title = title || '+' WHERE id = '" + b + "'");
    events_.clear();
    (void)ok(command, arguments);
    EXPECT_EQ(events_.names(), (Texts{"tasks:updated", "cache:invalidated"})) << command;
    const std::string fresh = first_column_texts("SELECT title FROM todo_tasks WHERE id = ?1", {b})[0];
    EXPECT_THAT(titles(ok("tasks_get_today")), ::testing::Contains(fresh)) << command;
  }
}

TEST_F(TaskCommandsTest, AFailedReadOfTodaysListIsLoggedAndKeepsNothing) {
  database::shared_connection().clear();
  ::testing::internal::CaptureStderr();
  const auto today = call("tasks_get_today");
  const auto all = call("tasks_get_all");
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(today.error_text(), "Database not initialized");
  EXPECT_EQ(all.error_text(), "Database not initialized");
  EXPECT_EQ(
      logged,
      "[ERROR] [tavrelo_lib::commands::tasks_cmds] Cache read/write error, fallback to DB: Database not "
      "initialized\n");
}

TEST_F(TaskCommandsTest, CompletingTwiceGivesZerosYetAnnounces) {
  at("2025-03-01T00:00:00Z");
  const std::string id = create({{"title", "a"}, {"dueDate", "2025-03-04"}});
  at("2025-03-05T10:00:00Z");
  EXPECT_EQ(ok("tasks_complete", {{"id", id}, {"withPomodoroBoost", true}}).dump(),
            R"({"xpEarned":18,"wasAntiCheated":false,"wasOverdue":true,"pomodoroBonusXp":6})");
  events_.clear();
  EXPECT_EQ(ok("tasks_complete", {{"id", id}}).dump(),
            R"({"xpEarned":0,"wasAntiCheated":false,"wasOverdue":false,"pomodoroBonusXp":0})");
  EXPECT_EQ(events_.names(), (Texts{"tasks:updated", "cache:invalidated"}));
}

TEST_F(TaskCommandsTest, BulkOperationsAlsoComeAsArraysAndAnswerPerCompletion) {
  const std::string a = create({{"title", "a"}});
  const std::string b = create({{"title", "b"}, {"dueDate", "2025-03-06"}});
  const Json results = ok("tasks_bulk_mutate", {{"ops",
                                                 {{"delete", a, nullptr},
                                                  {{"opType", "update_due_date"}, {"taskId", b}},
                                                  {{"opType", "complete"}, {"taskId", b}, {"extra", 1}}}}});
  EXPECT_EQ(results.dump(),
            R"([{"xpEarned":10,"wasAntiCheated":true,"wasOverdue":false,"pomodoroBonusXp":0}])");
  EXPECT_EQ(first_column_texts(
                "SELECT title || ' ' || is_deleted || ' ' || status || ' ' || COALESCE(due_date, '-') "
                "FROM todo_tasks ORDER BY title"),
            (Texts{"a 1 active -", "b 0 completed -"}));
  EXPECT_EQ(call_text("tasks_bulk_mutate", R"({"ops":[["complete"]]})").error_text(),
            "invalid args `ops` for command `tasks_bulk_mutate`: invalid length 1, expected struct "
            "BulkMutateOp with "
            "3 elements");
}

TEST_F(TaskCommandsTest, TheOrderFollowsTheListGiven) {
  const std::string a = create({{"title", "a"}});
  const std::string b = create({{"title", "b"}});
  const std::string c = create({{"title", "c"}});
  EXPECT_EQ(ok("tasks_update_order", {{"taskIds", {c, a, b}}}), nullptr);
  EXPECT_EQ(titles(ok("tasks_get_all", {{"includeCompleted", true}})), (Texts{"c", "a", "b"}));
}

TEST_F(TaskCommandsTest, SubtasksAndDetail) {
  const std::string parent = create({{"title", "parent"}});
  create({{"title", "child"}, {"parentId", parent}});
  EXPECT_EQ(titles(ok("tasks_get_subtasks", {{"parentId", parent}})), Texts{"child"});
  EXPECT_EQ(call("tasks_get_detail", {{"id", "nope"}}).error_text(),
            "Task not found (nope): Query returned no rows");
  EXPECT_THAT(events_.names(),
              ElementsAre("tasks:updated", "cache:invalidated", "tasks:updated", "cache:invalidated"));
}

TEST_F(TaskCommandsTest, TheQuickAddPreviewNeedsOnlyItsText) {
  EXPECT_EQ(ok("tasks_parse_nlp", {{"input", "Lapor besok p2"}}).dump(),
            R"({"cleanedTitle":"Lapor","dueDate":"2025-03-06","detectedTokens":["besok","p2"],"priority":2,)"
            R"("tags":null,"projectName":null})");
  EXPECT_EQ(
      call("tasks_parse_nlp", {{"input", 5}}).error_text(),
      "invalid args `input` for command `tasks_parse_nlp`: invalid type: integer `5`, expected a string");
}

}  // namespace
}  // namespace tavrelo::commands::tests
