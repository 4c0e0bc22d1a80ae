#include "services/tasks/store/task_queries.h"

#include <gtest/gtest.h>

#include "support/shared_sql.h"
#include "task_fixture.h"

namespace tavrelo::tasks::tests {
namespace {

using tavrelo::testing::execute_shared_sql;
using Texts = std::vector<std::string>;

// Tasks by title; "today" is 2025-03-05 in Jakarta (UTC+7) while it is still 03-04 in UTC.
class TaskQueriesTest : public TaskStoreTest {
 protected:
  void SetUp() override {
    TaskStoreTest::SetUp();
    at("2025-03-04T20:00:00Z");
    execute_shared_sql("INSERT INTO todo_projects (id, name, created_at) VALUES ('p1', 'Home', 't')");
    add("overdue", "2025-03-04");
    add("today", "2025-03-05");
    add("today with time", "2025-03-05 09:00:00");
    add("tomorrow", "2025-03-06");
    add("in 7 days", "2025-03-12");
    add("in 7 days with time", "2025-03-12 08:00:00");
    add("in 8 days", "2025-03-13");
    add("no date", std::nullopt, "p1");
    add("done today", "2025-03-05");
    execute_shared_sql("UPDATE todo_tasks SET status = 'completed' WHERE title = 'done today'");
    add("deleted today", "2025-03-05");
    execute_shared_sql("UPDATE todo_tasks SET is_deleted = 1 WHERE title = 'deleted today'");
  }

  // One second apart, so that creation times order them.
  void add(std::string title, std::optional<std::string> due,
           std::optional<std::string> project = std::nullopt) {
    clock_->advance(std::chrono::seconds(1));
    create(CreateTaskInput{
        .title = std::move(title), .project_id = std::move(project), .due_date = std::move(due)});
  }

  static Texts titles(const Result<std::vector<TaskListItem>>& list) {
    EXPECT_TRUE(list.ok()) << list.error_text();
    Texts out;
    if (list.ok())
      for (const auto& item : *list) out.push_back(item.title);
    return out;
  }
  Texts filtered(std::optional<std::string> filter, bool include_completed = false) {
    return titles(db([&](database::Connection& c) { return list_tasks(c, filter, include_completed); }));
  }
};

TEST_F(TaskQueriesTest, FiltersCompareTheDueDatesDayWithTheLocalDate) {
  EXPECT_EQ(filtered("today"), (Texts{"overdue", "today", "today with time"}));
  EXPECT_EQ(filtered("today", true), (Texts{"overdue", "today", "today with time", "done today"}));
  EXPECT_EQ(filtered("upcoming"), (Texts{"tomorrow", "in 7 days", "in 7 days with time"}));
  EXPECT_EQ(filtered("inbox"), (Texts{"overdue", "today", "today with time", "tomorrow", "in 7 days",
                                      "in 7 days with time", "in 8 days"}));
  EXPECT_EQ(filtered("p1"), Texts{"no date"});
  EXPECT_EQ(filtered("Inbox"), Texts{});  // a project id, not the inbox
  EXPECT_EQ(titles(db([](database::Connection& c) { return list_today_tasks(c); })),
            (Texts{"overdue", "today", "today with time"}));
}

TEST_F(TaskQueriesTest, AnUnfilteredListIsByPositionThenNewestFirst) {
  execute_shared_sql("UPDATE todo_tasks SET sort_order = 1");
  execute_shared_sql("UPDATE todo_tasks SET sort_order = 0 WHERE title = 'in 8 days'");
  EXPECT_EQ(filtered(std::nullopt, true),
            (Texts{"in 8 days", "done today", "no date", "in 7 days with time", "in 7 days", "tomorrow",
                   "today with time", "today", "overdue"}));
}

TEST_F(TaskQueriesTest, ListItemsCarryRecurrenceAndCompletionLast) {
  execute_shared_sql("UPDATE todo_tasks SET recurrence = 'weekly', completed_at = 'c' WHERE title = 'today'");
  auto list = db([](database::Connection& c) { return list_today_tasks(c); });
  ASSERT_TRUE(list.ok());
  const Json item = json::write_value((*list)[1]);
  Texts keys;
  for (const auto& [key, value] : item.items()) keys.push_back(key);
  EXPECT_EQ(keys, (Texts{"id", "title", "description", "priority", "dueDate", "status", "projectId", "tags",
                         "parentId", "sortOrder", "createdAt", "recurrence", "completedAt"}));
  EXPECT_EQ(item["recurrence"], "weekly");
  EXPECT_EQ(item["completedAt"], "c");
}

TEST_F(TaskQueriesTest, SubtasksIncludeCompletedOnesOnly) {
  const Task parent = create("parent");
  create(CreateTaskInput{.title = "b", .parent_id = parent.id});
  create(CreateTaskInput{.title = "a", .parent_id = parent.id});
  execute_shared_sql("UPDATE todo_tasks SET status = 'completed' WHERE title = 'a'");
  EXPECT_EQ(titles(db([&](database::Connection& c) { return list_subtasks(c, parent.id); })),
            (Texts{"b", "a"}));
  EXPECT_EQ(titles(db([](database::Connection& c) { return list_subtasks(c, "nobody"); })), Texts{});
}

TEST_F(TaskQueriesTest, AnUnreadableRowFailsTheWholeList) {
  execute_shared_sql("UPDATE todo_tasks SET sort_order = NULL WHERE title = 'tomorrow'");
  auto list = db([](database::Connection& c) { return list_tasks(c, std::nullopt, false); });
  ASSERT_FALSE(list.ok());
  EXPECT_EQ(list.error_text(), "Invalid column type Null at index: 9, name: sort_order");
}

}  // namespace
}  // namespace tavrelo::tasks::tests
