#include "services/tasks/store/completion.h"

#include <gtest/gtest.h>

#include <chrono>

#include "services/tasks/store/recurrence.h"
#include "support/shared_sql.h"
#include "task_fixture.h"

namespace tavrelo::tasks::tests {
namespace {

using tavrelo::testing::execute_shared_sql;
using tavrelo::testing::first_column_texts;
using Texts = std::vector<std::string>;
using std::chrono::seconds;

TEST(CompletionReward, QuickOverdueAndPomodoroTable) {
  struct Case {
    seconds age;
    bool overdue;
    bool boost;
    TaskCompletionResult expected;
  };
  const Case cases[] = {
      {seconds(900), false, false, {25, false, false, 0}},
      {seconds(900), false, true, {37, false, false, 12}},
      {seconds(5000), true, false, {12, false, true, 0}},
      {seconds(5000), true, true, {18, false, true, 6}},
      {seconds(899), false, false, {10, true, false, 0}},
      {seconds(899), false, true, {15, true, false, 5}},
      {seconds(0), true, false, {5, true, true, 0}},
      {seconds(-60), true, true, {10, true, true, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(completion_reward(c.age, c.overdue, c.boost), c.expected)
        << c.age.count() << " s, overdue " << c.overdue << ", boost " << c.boost;
  }
}

TEST(NextDueDate, StepsFromTheDueDayAndKeepsItsTime) {
  const dates::Date today{std::chrono::year(2025), std::chrono::month(3), std::chrono::day(5)};
  struct Case {
    std::optional<std::string> due;
    const char* recurrence;
    const char* next;
  };
  const Case cases[] = {
      {"2025-01-31", "monthly", "2025-03-02"},
      {"2024-01-31", "monthly", "2024-03-01"},
      {"2025-12-15", "monthly", "2026-01-15"},
      {"2024-02-29", "yearly", "2025-02-28"},
      {"2025-02-28", "yearly", "2026-02-28"},
      {"2025-03-10", "daily", "2025-03-11"},
      {"2025-12-31", "weekly", "2026-01-07"},
      {"2025-03-10", "biweekly", "2025-03-24"},
      {"2025-03-10", "hourly", "2025-03-11"},
      {"2025-03-10", "", "2025-03-11"},
      {"2025-03-10", "Weekly", "2025-03-11"},
      {"2025-03-10 09:00:00", "daily", "2025-03-11 09:00:00"},
      {"2025-03-10T09:00:00Z", "weekly", "2025-03-17T09:00:00Z"},
      {std::nullopt, "weekly", "2025-03-12"},
      {"next friday", "daily", "2025-03-06"},
      {"2025-02-30", "daily", "2025-03-06"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(next_due_date(c.due, c.recurrence, today), c.next)
        << c.due.value_or("(none)") << " " << c.recurrence;
}

class CompletionTest : public TaskStoreTest {
 protected:
  // Created at `created` (UTC clock text), due `due`.
  Task task_created(const char* created, std::optional<std::string> due,
                    std::optional<std::string> recurrence = {}, std::int64_t priority = 4) {
    at(created);
    return create(CreateTaskInput{.title = "Laporan",
                                  .priority = priority,
                                  .due_date = std::move(due),
                                  .recurrence = std::move(recurrence)});
  }
  Result<TaskCompletionResult> complete(const Task& task, bool boost = false) {
    return db([&](database::Connection& c) { return complete_task_in_db(c, task.id, boost); });
  }
  std::string row(const Task& task) {
    return first_column_texts(
        "SELECT status || '|' || COALESCE(completed_at, '-') || '|' || COALESCE(due_date, '-') "
        "FROM todo_tasks WHERE id = ?1",
        {task.id})[0];
  }
  std::string completion_actions() {
    return first_column_texts(
        "SELECT group_concat(action, ',') FROM (SELECT action FROM analytics_events "
        "WHERE action != 'task_created' ORDER BY rowid)",
        {}, "")[0];
  }
};

TEST_F(CompletionTest, AQuickOverdueCompletionWithTheBonus) {
  // 23:30 local on 03-05 is still 03-05 in Jakarta: a task due 03-04 is overdue.
  const Task task = task_created("2025-03-05T16:20:00Z", "2025-03-04");
  at("2025-03-05T16:30:00.5Z");
  const auto result = complete(task, true);
  ASSERT_TRUE(result.ok()) << result.error_text();
  EXPECT_EQ(*result, (TaskCompletionResult{10, true, true, 5}));
  EXPECT_EQ(row(task), "completed|2025-03-05T16:30:00.500+00:00|2025-03-04");
  EXPECT_EQ(completion_actions(), "task_completed_p4");
}

TEST_F(CompletionTest, OverdueIsJudgedByTheLocalDate) {
  // Due 03-05: at 18:00 UTC on 03-05 it is already 03-06 in Jakarta, so the task is overdue.
  const Task task = task_created("2025-03-01T00:00:00Z", "2025-03-05 09:00:00");
  at("2025-03-05T18:00:00Z");
  EXPECT_EQ(*complete(task), (TaskCompletionResult{12, false, true, 0}));

  const Task due_today = task_created("2025-03-01T00:00:00Z", "2025-03-06");
  at("2025-03-05T18:00:00Z");
  EXPECT_EQ(*complete(due_today), (TaskCompletionResult{25, false, false, 0}));
}

TEST_F(CompletionTest, ASecondCompletionGivesZerosAndChangesNothing) {
  const Task task = task_created("2025-03-01T00:00:00Z", std::nullopt);
  at("2025-03-05T10:00:00Z");
  ASSERT_TRUE(complete(task).ok());
  const std::string after_first = row(task);
  at("2025-03-05T11:00:00Z");
  EXPECT_EQ(*complete(task, true), TaskCompletionResult{});
  EXPECT_EQ(row(task), after_first);
  EXPECT_EQ(completion_actions(), "task_completed_p4");
}

TEST_F(CompletionTest, ARecurringTaskStaysActiveAndMovesOnEachTime) {
  const Task task = task_created("2025-03-01T00:00:00Z", "2025-03-10 09:00:00", "daily", 1);
  at("2025-03-05T10:00:00Z");
  EXPECT_EQ(*complete(task), (TaskCompletionResult{25, false, false, 0}));
  EXPECT_EQ(row(task), "active|-|2025-03-11 09:00:00");
  at("2025-03-05T10:00:01Z");
  ASSERT_TRUE(complete(task).ok());
  EXPECT_EQ(row(task), "active|-|2025-03-12 09:00:00");
  EXPECT_EQ(completion_actions(), "task_completed_p1,task_completed_p1");

  const Task empty_rule = task_created("2025-03-01T00:00:00Z", std::nullopt, "");
  at("2025-03-05T10:00:00Z");
  ASSERT_TRUE(complete(empty_rule).ok());
  EXPECT_EQ(row(empty_rule), "active|-|2025-03-06");
}

TEST_F(CompletionTest, ThePriorityNamesTheCompletionEvent) {
  for (std::int64_t priority : {0, 1, 2, 3, 4, 5}) {
    const Task task = task_created("2025-03-01T00:00:00Z", std::nullopt, std::nullopt, priority);
    at("2025-03-05T10:00:00Z");
    ASSERT_TRUE(complete(task).ok());
  }
  EXPECT_EQ(completion_actions(),
            "task_completed_p4,task_completed_p1,task_completed_p2,task_completed_p3,task_completed_p4,"
            "task_completed_p4");
}

TEST_F(CompletionTest, CreationTimesAreReadInTheirThreeForms) {
  at("2025-03-05T10:00:00Z");
  struct Case {
    const char* created_at;
    bool quick;
  };
  const Case cases[] = {
      {"2025-03-05 09:50:00", true},  // plain clock text, as UTC
      {"2025-03-05 09:40:00", false},
      {"2025-03-05T09:50:00.25+07:00", true},  // the written clock time; the offset is not applied
      {"2025-03-05T09:50:00+0700", true},
      {"2025-03-05T02:50:00Z", false},  // RFC 3339, 7 h 10 min ago
      {"2025-03-05t09:50:00z", true},
      {"yesterday", true},                  // unreadable: created now
      {"2025-03-05T10:10:00+00:00", true},  // in the future
  };
  for (const Case& c : cases) {
    execute_shared_sql("DELETE FROM todo_tasks");
    const Task task = create("t");
    execute_shared_sql("UPDATE todo_tasks SET created_at = '" + std::string(c.created_at) + "'");
    const auto result = complete(task);
    ASSERT_TRUE(result.ok()) << c.created_at;
    EXPECT_EQ(result->was_anti_cheated, c.quick) << c.created_at;
  }
}

TEST_F(CompletionTest, UnknownAndDeletedTasksAreNotFound) {
  const Task task = task_created("2025-03-01T00:00:00Z", std::nullopt);
  execute_shared_sql("UPDATE todo_tasks SET is_deleted = 1");
  for (const std::string& id : {task.id, std::string("missing")}) {
    const auto result = db([&](database::Connection& c) { return complete_task_in_db(c, id, false); });
    EXPECT_EQ(result.error_text(), "Task not found (" + id + "): Query returned no rows");
  }
  EXPECT_EQ(completion_actions(), "");
}

}  // namespace
}  // namespace tavrelo::tasks::tests
