#include "services/tasks/store/task_batches.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/shared_sql.h"
#include "task_fixture.h"

namespace tavrelo::tasks::tests {
namespace {

using tavrelo::testing::execute_shared_sql;
using tavrelo::testing::first_column_texts;
using Texts = std::vector<std::string>;

class TaskBatchesTest : public TaskStoreTest {
 protected:
  void SetUp() override {
    TaskStoreTest::SetUp();
    at("2025-03-01T00:00:00Z");
    for (const char* id : {"a", "b", "c"})
      create(CreateTaskInput{.id = id, .title = id, .due_date = "2025-03-10"});
    at("2025-03-05T10:00:00Z");
  }

  Result<std::vector<TaskCompletionResult>> bulk(std::vector<BulkMutateOp> ops) {
    return db([&](database::Connection& c) { return bulk_mutate(c, ops); });
  }
  Texts rows() {
    return first_column_texts(
        "SELECT id || ' ' || status || ' ' || is_deleted || ' ' || COALESCE(due_date, '-') "
        "FROM todo_tasks ORDER BY id");
  }
  std::string completions_recorded() {
    return first_column_texts("SELECT COUNT(*) FROM analytics_events WHERE action LIKE 'task_completed%'")[0];
  }
  bool in_transaction() {
    return !*db(
        [](database::Connection& c) -> Result<bool> { return sqlite3_get_autocommit(c.handle()) != 0; });
  }
};

TEST_F(TaskBatchesTest, AnUnknownOperationUndoesTheWholeBatch) {
  const auto result =
      bulk({{"complete", "a", {}}, {"update_due_date", "b", "2025-05-01"}, {"frobnicate", "c", {}}});
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error_text(), "Unknown op_type: frobnicate");
  EXPECT_EQ(rows(), (Texts{"a active 0 2025-03-10", "b active 0 2025-03-10", "c active 0 2025-03-10"}));
  EXPECT_EQ(completions_recorded(), "0");
  EXPECT_FALSE(in_transaction());
}

TEST_F(TaskBatchesTest, OnlyCompletionsAnswerAndAMissingValueClearsTheDueDate) {
  const auto result = bulk({{"delete", "a", {}},
                            {"complete", "b", {}},
                            {"update_due_date", "c", std::nullopt},
                            {"delete", "nobody", {}},
                            {"update_due_date", "nobody", "x"}});
  ASSERT_TRUE(result.ok()) << result.error_text();
  EXPECT_EQ(*result, (std::vector<TaskCompletionResult>{{25, false, false, 0}}));
  EXPECT_EQ(rows(), (Texts{"a active 1 2025-03-10", "b completed 0 2025-03-10", "c active 0 -"}));
  EXPECT_EQ(completions_recorded(), "1");
}

TEST_F(TaskBatchesTest, CompletingAnUnknownTaskUndoesTheBatch) {
  const auto result = bulk({{"complete", "a", {}}, {"complete", "gone", {}}});
  EXPECT_EQ(result.error_text(), "Task not found (gone): Query returned no rows");
  EXPECT_EQ(rows()[0], "a active 0 2025-03-10");
  EXPECT_EQ(completions_recorded(), "0");
}

// A check SQLite makes only at COMMIT fails the batch after all its operations ran.
TEST_F(TaskBatchesTest, AFailedCommitIsRolledBack) {
  execute_shared_sql(
      "CREATE TABLE probe (project TEXT REFERENCES todo_projects(id) DEFERRABLE INITIALLY DEFERRED);"
      "CREATE TRIGGER probe_on_update AFTER UPDATE ON todo_tasks BEGIN INSERT INTO probe VALUES ('none'); "
      "END;");
  const auto result = bulk({{"update_due_date", "a", "2025-06-01"}});
  EXPECT_EQ(result.error_text(), "FOREIGN KEY constraint failed");
  EXPECT_EQ(rows()[0], "a active 0 2025-03-10");
  EXPECT_FALSE(in_transaction());

  const auto order = db([](database::Connection& c) { return update_task_order(c, {"c", "b"}); });
  EXPECT_EQ(order.error_text(), "FOREIGN KEY constraint failed");
  EXPECT_EQ(first_column_texts("SELECT sort_order FROM todo_tasks ORDER BY id"), (Texts{"1", "2", "3"}));
  EXPECT_FALSE(in_transaction());
}

// Every statement the connection runs, as SQLite expands it.
int record_statement(unsigned, void* context, void* statement, void*) {
  char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
  static_cast<Texts*>(context)->emplace_back(sql ? sql : "");
  sqlite3_free(sql);
  return 0;
}

TEST_F(TaskBatchesTest, OrderIsWrittenFiveHundredIdsPerStatement) {
  std::vector<std::string> ids;
  for (int i = 0; i < 1001; ++i) ids.push_back("id" + std::to_string(i));
  ids[0] = "c";
  ids[1] = "a";
  ids[1000] = "b";
  Texts statements;
  const auto written = db([&](database::Connection& c) -> Status {
    sqlite3_trace_v2(c.handle(), SQLITE_TRACE_STMT, record_statement, &statements);
    Status outcome = update_task_order(c, ids);
    sqlite3_trace_v2(c.handle(), 0, nullptr, nullptr);
    return outcome;
  });
  ASSERT_TRUE(written.ok()) << written.error_text();
  Texts updates;
  for (const auto& sql : statements)
    if (sql.starts_with("UPDATE")) updates.push_back(sql);
  using ::testing::StartsWith;
  ASSERT_THAT(updates,
              ::testing::ElementsAre(
                  StartsWith("UPDATE todo_tasks SET sort_order = CASE id WHEN 'c' THEN 0 WHEN 'a' THEN 1 "),
                  StartsWith("UPDATE todo_tasks SET sort_order = CASE id WHEN 'id500' THEN 500 "),
                  "UPDATE todo_tasks SET sort_order = 1000 WHERE id = 'b'"));
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string& sql = updates[i];
    std::size_t cases = 0;
    for (std::size_t at = sql.find(" WHEN "); at != std::string::npos; at = sql.find(" WHEN ", at + 1))
      ++cases;
    EXPECT_EQ(cases, 500u) << i;
  }
  EXPECT_EQ(first_column_texts("SELECT id || '=' || sort_order FROM todo_tasks ORDER BY id"),
            (Texts{"a=1", "b=1000", "c=0"}));
}

TEST_F(TaskBatchesTest, TheCaseStatementNamesEachIdOnceInItsList) {
  Texts statements;
  const auto written = db([&](database::Connection& c) -> Status {
    sqlite3_trace_v2(c.handle(), SQLITE_TRACE_STMT, record_statement, &statements);
    Status outcome = update_task_order(c, {"b", "a"});
    sqlite3_trace_v2(c.handle(), 0, nullptr, nullptr);
    return outcome;
  });
  ASSERT_TRUE(written.ok());
  EXPECT_THAT(statements,
              ::testing::Contains("UPDATE todo_tasks SET sort_order = CASE id WHEN 'b' THEN 0 WHEN 'a' "
                                  "THEN 1 END WHERE id IN ('b', 'a')"));
  // Deleted tasks take their place too; an empty order writes nothing.
  execute_shared_sql("UPDATE todo_tasks SET is_deleted = 1 WHERE id = 'c'");
  ASSERT_TRUE(db([](database::Connection& c) { return update_task_order(c, {"c"}); }).ok());
  ASSERT_TRUE(db([](database::Connection& c) { return update_task_order(c, {}); }).ok());
  EXPECT_EQ(first_column_texts("SELECT id || '=' || sort_order FROM todo_tasks ORDER BY id"),
            (Texts{"a=1", "b=0", "c=0"}));
}

}  // namespace
}  // namespace tavrelo::tasks::tests
