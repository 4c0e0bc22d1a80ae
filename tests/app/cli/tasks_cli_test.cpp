#include <gtest/gtest.h>

#include "database/connection.h"
#include "fakes/fake_todoist.h"
#include "support/sim_program_fixture.h"

// The task commands as `tavrelo invoke` answers them, with the clock set by --now, the zone by TZ
// and Todoist played by a fake server given by --todoist-api-base.
namespace tavrelo::testing {
namespace {

using ordered = nlohmann::ordered_json;

class TasksCli : public SimProgramTest {
 protected:
  TasksCli() { program_.set_env("TZ", "Asia/Jakarta"); }

  ProgramOutput run(const std::string& command, const std::string& args,
                    std::vector<std::string> extra = {}) {
    std::vector<std::string> argv{
        "invoke", command, args, "--data-dir", data_.string(), "--now", "2025-03-05T16:30:00Z"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return program_.run(argv);
  }
  ordered answer(const std::string& command, const std::string& args, std::vector<std::string> extra = {}) {
    const auto output = run(command, args, std::move(extra));
    EXPECT_EQ(output.exit_code, 0) << output.err;
    return ordered::parse(output.out);
  }
};

TEST_F(TasksCli, AQuickAddLineBecomesATaskDueOnItsLocalDay) {
  // 23:30 in Jakarta: "besok" is the 6th, although it is still the 5th in UTC.
  const ordered preview = answer("tasks_parse_nlp", R"({"input":"Rapat besok jam 9 pagi p1 #kerja"})");
  EXPECT_EQ(preview["dueDate"], "2025-03-06 09:00:00");
  EXPECT_EQ(preview["cleanedTitle"], "Rapat");

  const ordered task = answer("tasks_create", R"({"input":{"title":"Rapat","dueDate":"2025-03-06 09:00:00",)"
                                              R"("priority":1,"tags":["kerja"]}})");
  EXPECT_EQ(task["status"], "active");
  EXPECT_EQ(task["createdAt"].get<std::string>().substr(0, 19), "2025-03-05T16:30:00");
  EXPECT_TRUE(task["createdAt"].get<std::string>().ends_with("+00:00"));
  EXPECT_EQ(answer("tasks_get_today", "{}").size(), 0u);
  EXPECT_EQ(answer("tasks_get_all", R"({"projectFilter":"upcoming"})").size(), 1u);

  const auto duplicate = run("tasks_create", R"({"input":{"title":"a","title":"b"}})");
  EXPECT_EQ(duplicate.exit_code, 1);
  EXPECT_EQ(duplicate.err, "invalid args `input` for command `tasks_create`: duplicate field `title`\n");
}

// Without the wait, the process would end before its push had left.
TEST_F(TasksCli, InvokeWaitsForTheTodoistPushItsCommandStarted) {
  fakes::FakeTodoist todoist;
  answer("set_preference", R"({"key":"todoist_api_token","value":"tok-cli-7"})");
  answer("set_preference", R"({"key":"todoist_auto_push_new","value":"true"})");
  const ordered task = answer("tasks_create", R"({"input":{"title":"Kirim laporan"}})",
                              {"--todoist-api-base", todoist.api_base()});
  ASSERT_EQ(todoist.request_lines(), std::vector<std::string>{"POST /tasks"});
  EXPECT_EQ(todoist.requests()[0].header("authorization"), "Bearer tok-cli-7");
  EXPECT_EQ(todoist.requests()[0].body, R"({"content":"Kirim laporan","priority":1})");

  auto database = database::Connection::open((data_ / "tavrelo.db").string());
  ASSERT_TRUE(database.ok());
  auto linked = database->prepare("SELECT todoist_id FROM todoist_task_map WHERE local_id = ?1");
  ASSERT_TRUE(linked.ok());
  ASSERT_TRUE(linked->bind_text(1, task["id"].get<std::string>()).ok());
  ASSERT_TRUE(*linked->step());
  EXPECT_EQ(linked->column_text(0), "t1");
}

}  // namespace
}  // namespace tavrelo::testing
