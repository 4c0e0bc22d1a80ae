#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "database/analytics/analytics_ids.h"
#include "services/tasks/store/task_tags.h"
#include "services/tasks/store/todoist_task_map.h"
#include "support/shared_sql.h"
#include "task_fixture.h"
#include "utils/json_reader.h"
#include "utils/regex.h"

namespace tavrelo::tasks::tests {
namespace {

using tavrelo::testing::execute_shared_sql;
using tavrelo::testing::first_column_texts;
using Texts = std::vector<std::string>;

std::string count_of(std::string_view table) {
  return first_column_texts("SELECT COUNT(*) FROM " + std::string(table))[0];
}

TEST_F(TaskStoreTest, ATitleOnlyTaskIsActiveUnprioritisedAndLast) {
  at("2025-03-05T10:00:00.120Z");
  const Task task = create("Beli susu");
  EXPECT_TRUE(Regex::compile("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                  .value()
                  ->is_match(task.id))
      << task.id;
  EXPECT_EQ(task.status, "active");
  EXPECT_EQ(task.priority, 0);
  EXPECT_EQ(task.tags, Tags{});
  EXPECT_EQ(task.due_date, std::nullopt);
  EXPECT_EQ(task.completed_at, std::nullopt);
  EXPECT_EQ(task.created_at, "2025-03-05T10:00:00.120+00:00");
  EXPECT_EQ(task.sort_order, 1);
  EXPECT_EQ(first_column_texts("SELECT tags FROM todo_tasks"), Texts{"[]"});

  // The task recorded its creation, under an opaque id.
  EXPECT_EQ(
      first_column_texts("SELECT action || ' ' || source_id || ' ' || quantity || ' ' || character_count "
                         "FROM analytics_events"),
      Texts{"task_created " + database::opaque_source_id("tracker", task.id) + " 1 9"});
}

TEST_F(TaskStoreTest, CreationTimesCarryTheShortestExactFraction) {
  for (const auto& [now, written] : std::vector<std::pair<const char*, const char*>>{
           {"2025-03-05T10:00:00Z", "2025-03-05T10:00:00+00:00"},
           {"2025-03-05T10:00:00.5Z", "2025-03-05T10:00:00.500+00:00"},
           {"2025-03-05T10:00:00.000250Z", "2025-03-05T10:00:00.000250+00:00"},
           {"2025-03-05T10:00:00.000000007Z", "2025-03-05T10:00:00.000000007+00:00"}}) {
    at(now);
    EXPECT_EQ(create("t").created_at, written) << now;
  }
}

TEST_F(TaskStoreTest, ANewTaskGoesAfterTheHighestNonDeletedPosition) {
  const Task deleted = create("old");
  execute_shared_sql("UPDATE todo_tasks SET sort_order = 7, is_deleted = 1");
  EXPECT_EQ(create("first").sort_order, 1);
  execute_shared_sql("UPDATE todo_tasks SET sort_order = 3 WHERE is_deleted = 0");
  EXPECT_EQ(create("second").sort_order, 4);
  EXPECT_FALSE(read(deleted.id).ok());
}

TEST_F(TaskStoreTest, RefusedInsertsWriteAndRecordNothing) {
  const Task first = create("first");
  const std::string analytics_before = count_of("analytics_events");
  struct Case {
    const char* what;
    CreateTaskInput input;
    const char* error;
  };
  CreateTaskInput taken{.id = first.id, .title = "again"};
  CreateTaskInput orphan{.title = "sub", .parent_id = "no-such-task"};
  CreateTaskInput homeless{.title = "x", .project_id = "no-such-project"};
  for (const Case& c : {Case{"taken id", taken, "UNIQUE constraint failed: todo_tasks.id"},
                        Case{"unknown parent", orphan, "FOREIGN KEY constraint failed"},
                        Case{"unknown project", homeless, "FOREIGN KEY constraint failed"}}) {
    auto refused = db([&](database::Connection& connection) { return insert_task(connection, c.input); });
    ASSERT_FALSE(refused.ok()) << c.what;
    EXPECT_EQ(refused.error_text(), c.error) << c.what;
  }
  EXPECT_EQ(count_of("todo_tasks"), "1");
  EXPECT_EQ(count_of("analytics_events"), analytics_before);
}

TEST_F(TaskStoreTest, ASuppliedIdAndEveryFieldAreStoredUnchecked) {
  execute_shared_sql("INSERT INTO todo_projects (id, name, created_at) VALUES ('p1', 'Home', 't')");
  const Task parent = create("parent");
  const Task task = create(CreateTaskInput{.id = "my-id",
                                           .title = "  ",
                                           .description = "d",
                                           .priority = 9,
                                           .project_id = "p1",
                                           .parent_id = parent.id,
                                           .due_date = "someday",
                                           .recurrence = "hourly",
                                           .tags = Tags{"a", "b"}});
  EXPECT_EQ(task.id, "my-id");
  EXPECT_EQ(task.title, "  ");
  EXPECT_EQ(task.priority, 9);
  EXPECT_EQ(task.project_id, "p1");
  EXPECT_EQ(task.parent_id, parent.id);
  EXPECT_EQ(task.due_date, "someday");
  EXPECT_EQ(task.recurrence, "hourly");
  EXPECT_EQ(first_column_texts("SELECT tags FROM todo_tasks WHERE id = 'my-id'"), Texts{R"(["a","b"])"});
}

// Keep-or-set fields keep on null; the three-state ones (project, due date, recurrence) clear.
TEST_F(TaskStoreTest, UpdatesKeepSetOrClearByField) {
  execute_shared_sql(
      "INSERT INTO todo_projects (id, name, created_at) VALUES ('p1', 'Home', 't'), ('p2', 'Work', 't')");
  struct Case {
    const char* input;
    const char* expected;  // title|description|priority|project|due|recurrence|tags|sort order
  };
  const Case cases[] = {
      {"{}", "T|D|2|p1|2025-03-10|daily|[\"x\"]|1"},
      {R"({"title":"New"})", "New|D|2|p1|2025-03-10|daily|[\"x\"]|1"},
      {R"({"title":null,"description":null,"priority":null,"tags":null,"sortOrder":null})",
       "T|D|2|p1|2025-03-10|daily|[\"x\"]|1"},
      {R"({"description":""})", "T||2|p1|2025-03-10|daily|[\"x\"]|1"},
      {R"({"projectId":null,"dueDate":null,"recurrence":null})", "T|D|2|-|-|-|[\"x\"]|1"},
      {R"({"projectId":"p2","dueDate":"2025-04-01","recurrence":"weekly","priority":1})",
       "T|D|1|p2|2025-04-01|weekly|[\"x\"]|1"},
      {R"({"tags":[],"sortOrder":5})", "T|D|2|p1|2025-03-10|daily|[]|5"},
      {R"({"status":"completed","parentId":"p","createdAt":"x","completedAt":"y"})",
       "T|D|2|p1|2025-03-10|daily|[\"x\"]|1"},
  };
  for (const Case& c : cases) {
    execute_shared_sql("DELETE FROM todo_tasks");
    const Task task = create(CreateTaskInput{.id = "t1",
                                             .title = "T",
                                             .description = "D",
                                             .priority = 2,
                                             .project_id = "p1",
                                             .due_date = "2025-03-10",
                                             .recurrence = "daily",
                                             .tags = Tags{"x"}});
    execute_shared_sql("UPDATE todo_tasks SET sort_order = 1");
    auto input = json::read_text<UpdateTaskInput>(c.input);
    ASSERT_TRUE(input.ok()) << c.input << ": " << input.error_text();
    auto updated =
        db([&](database::Connection& connection) { return update_task(connection, task.id, *input); });
    ASSERT_TRUE(updated.ok()) << c.input << ": " << updated.error_text();
    EXPECT_EQ(
        first_column_texts("SELECT title || '|' || COALESCE(description, '-') || '|' || priority || '|' || "
                           "COALESCE(project_id, '-') || '|' || COALESCE(due_date, '-') || '|' || "
                           "COALESCE(recurrence, '-') || '|' || tags || '|' || sort_order || '|' || status "
                           "FROM todo_tasks"),
        Texts{std::string(c.expected) + "|active"})
        << c.input;
    EXPECT_EQ(updated->title, first_column_texts("SELECT title FROM todo_tasks")[0]);
  }
}

TEST_F(TaskStoreTest, ADeletedTaskCannotBeReadOrUpdated) {
  const Task task = create("gone");
  execute_shared_sql("UPDATE todo_tasks SET is_deleted = 1");
  const std::string expected = "Task not found (" + task.id + "): Query returned no rows";
  EXPECT_EQ(read(task.id).error_text(), expected);
  auto updated = db([&](database::Connection& connection) {
    return update_task(connection, task.id, UpdateTaskInput{.title = "back"});
  });
  EXPECT_EQ(updated.error_text(), expected);
  EXPECT_EQ(first_column_texts("SELECT title FROM todo_tasks"), Texts{"gone"});
}

TEST(TaskTags, OnlyAJsonArrayOfTextsReadsAsTags) {
  EXPECT_EQ(tags_to_json({"a", "b"}), R"(["a","b"])");
  EXPECT_EQ(tags_to_json({}), "[]");
  EXPECT_EQ(tags_from_json(R"(["work", "home"])"), (Tags{"work", "home"}));
  for (const char* unreadable : {"", "work", R"({"a":1})", R"([1])", R"(["a"] x)", "[\"a\""})
    EXPECT_EQ(tags_from_json(unreadable), Tags{}) << unreadable;
}

TEST_F(TaskStoreTest, StoringATodoistIdAgainReplacesItsOlderLink) {
  ASSERT_TRUE(store_todoist_mapping("local-a", "remote-1").ok());
  ASSERT_TRUE(store_todoist_mapping("local-b", "remote-1").ok());
  EXPECT_EQ(first_column_texts("SELECT local_id || '>' || todoist_id FROM todoist_task_map"),
            Texts{"local-b>remote-1"});
  EXPECT_EQ(get_mapped_todoist_id("local-b"), "remote-1");
  EXPECT_EQ(get_mapped_todoist_id("local-a"), std::nullopt);
  ASSERT_TRUE(delete_todoist_mapping("local-b").ok());
  EXPECT_EQ(get_mapped_todoist_id("local-b"), std::nullopt);

  database::shared_connection().clear();
  EXPECT_EQ(store_todoist_mapping("x", "y").error_text(), "Database not initialized");
  EXPECT_EQ(get_mapped_todoist_id("x"), std::nullopt);
}

}  // namespace
}  // namespace tavrelo::tasks::tests
