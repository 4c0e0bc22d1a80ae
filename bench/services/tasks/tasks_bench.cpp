// The task commands over 10,000 tasks (local zone Asia/Jakarta), 2,000 of them active and the rest
// a history of completed ones: the "today" list read from the database, a reorder of every task, a
// batch of 1,000 completions and a quick-add line. Each iteration is one whole command, worker hop
// included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "commands/router/registry.h"
#include "commands/tasks/quick_add_commands.h"
#include "commands/tasks/task_commands.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "services/tasks/store/task_queries.h"
#include "utils/clock.h"
#include "utils/local_dates.h"

namespace {

using namespace tavrelo;

constexpr int kTasks = 10'000;
constexpr int kActiveTasks = 2'000;
constexpr int kCompletions = 1'000;

void execute(database::Connection& connection, const std::string& sql) {
  if (!connection.execute(sql)) std::abort();
}

std::string task_id(int i) {
  return "task-" + std::to_string(i);
}

// Seeds once per process: a data folder in the temporary folder, removed at exit. Due dates spread
// over two months around today, a third of them with a time of day, a tenth none; the batch
// completes the first 1,000 rows written.
class SeededTasks {
 public:
  SeededTasks() {
    setenv("TZ", "Asia/Jakarta", 1);
    tzset();
    folder_ = std::filesystem::temp_directory_path() / ("tavrelo-bench-tasks-" + std::to_string(getpid()));
    if (!database::initialize_storage(folder_).database_ready) std::abort();
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> day_offset(-30, 30);
    const dates::Date today = dates::local_date_of(process_clock().now());
    auto status =
        database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
          execute(connection, "BEGIN");
          auto insert = connection.prepare(
              "INSERT INTO todo_tasks (id, title, priority, due_date, tags, created_at, sort_order, status, "
              "completed_at) "
              "VALUES (?1, ?2, ?3, ?4, '[\"work\"]', '2025-01-01T00:00:00+00:00', ?5, ?6, ?7)");
          for (int i = 0; i < kTasks; ++i) {
            insert->reset();
            (void)insert->bind_text(1, task_id(i));
            (void)insert->bind_text(2, "Task number " + std::to_string(i));
            (void)insert->bind_int64(3, static_cast<std::int64_t>(random() % 5));
            if (i % 10 != 0) {
              std::string text = dates::format_iso_date(dates::add_days(today, day_offset(random)));
              if (i % 3 == 0) text += " 09:00:00";
              (void)insert->bind_text(4, text);
            } else {
              (void)insert->bind_null(4);
            }
            (void)insert->bind_int64(5, i);
            const bool active = i < kActiveTasks;
            (void)insert->bind_text(6, active ? "active" : "completed");
            if (active) {
              (void)insert->bind_null(7);
            } else {
              (void)insert->bind_text(7, "2025-01-02T00:00:00+00:00");
            }
            if (!insert->run()) std::abort();
          }
          execute(connection, "COMMIT");
          return {};
        });
    if (!status) std::abort();
    commands::register_task_commands(registry_);
    commands::register_quick_add_commands(registry_);
  }
  ~SeededTasks() {
    database::shared_connection().clear();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  Result<Json> call(const std::string& command, const Json& args) {
    return registry_.find(command)->handler(commands::CommandCall{"main", commands::Args(command, args)});
  }
  void run(benchmark::State& state, const std::string& command, const Json& args) {
    for (auto _ : state) {
      auto answer = call(command, args);
      if (!answer) state.SkipWithError(answer.error_text().c_str());
      benchmark::DoNotOptimize(answer);
    }
  }

  // The tasks a batch completes active again, their completions' analytics rows gone.
  void reopen_batch() {
    auto status =
        database::shared_connection().with_connection([](database::Connection& connection) -> Status {
          execute(connection, "UPDATE todo_tasks SET status = 'active', completed_at = NULL WHERE rowid <= " +
                                  std::to_string(kCompletions));
          execute(connection, "DELETE FROM analytics_events WHERE feature = 'tasks'");
          return {};
        });
    if (!status) std::abort();
  }

 private:
  std::filesystem::path folder_;
  commands::CommandRegistry registry_;
};

SeededTasks& seeded() {
  static SeededTasks tasks;
  return tasks;
}

// "today" as a filter reads the database on every call (only tasks_get_today is cached).
void BM_GetAllToday(benchmark::State& state) {
  const Json args{{"projectFilter", "today"}};
  seeded().run(state, "tasks_get_all", args);
  state.counters["listed"] = static_cast<double>(seeded().call("tasks_get_all", args)->size());
}

// The same list without the worker hop and the answer's JSON: the query and its rows alone.
void BM_TodayFilterQuery(benchmark::State& state) {
  seeded();
  for (auto _ : state) {
    auto rows = database::shared_connection().with_connection([](database::Connection& connection) {
      return tasks::list_tasks(connection, std::string("today"), false);
    });
    if (!rows) state.SkipWithError(rows.error_text().c_str());
    benchmark::DoNotOptimize(rows);
  }
}

void BM_UpdateOrderOfAll(benchmark::State& state) {
  std::vector<std::string> ids;
  for (int i = kTasks - 1; i >= 0; --i) ids.push_back(task_id(i));
  const Json args{{"taskIds", ids}};
  seeded().run(state, "tasks_update_order", args);
}

void BM_BulkCompleteInOneTransaction(benchmark::State& state) {
  Json ops = Json::array();
  for (int i = 0; i < kCompletions; ++i) ops.push_back({{"opType", "complete"}, {"taskId", task_id(i)}});
  const Json args{{"ops", ops}};
  for (auto _ : state) {
    state.PauseTiming();
    seeded().reopen_batch();
    state.ResumeTiming();
    auto answer = seeded().call("tasks_bulk_mutate", args);
    if (!answer || answer->size() != static_cast<std::size_t>(kCompletions)) {
      state.SkipWithError(answer ? "not every task was completed" : answer.error_text().c_str());
    }
    benchmark::DoNotOptimize(answer);
  }
}

// 60 characters: a day word, a time, a priority, a tag and a project.
void BM_ParseQuickAddLine(benchmark::State& state) {
  const std::string line = "Rapat evaluasi tim pemasaran besok jam 9 pagi p1 #kerja @Kan";
  if (line.size() != 60) std::abort();
  const Json args{{"input", line}};
  (void)seeded().call("tasks_parse_nlp", args);  // the patterns compile on the first parse
  seeded().run(state, "tasks_parse_nlp", args);
}

BENCHMARK(BM_GetAllToday)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TodayFilterQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateOrderOfAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkCompleteInOneTransaction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseQuickAddLine)->Unit(benchmark::kMicrosecond);

}  // namespace
