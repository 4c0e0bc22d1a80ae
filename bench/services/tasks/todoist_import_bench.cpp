// An import of 5,000 Todoist tasks from the in-process fake Todoist into an empty task list, the
// run's pauses passed on a manual clock so that the figure is the work itself. Beside it a reader
// takes the shared connection in a loop while an import runs; `worst_wait_ms` is the longest it
// waited for it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "database/preference_store.h"
#include "database/row_reads.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "fakes/fake_todoist.h"
#include "services/tasks/todoist_api_base.h"
#include "services/tasks/todoist_sync.h"
#include "snippets/snippet_hooks.h"
#include "utils/clock.h"
#include "utils/threads/runtime.h"

namespace {

using namespace tavrelo;
using namespace std::chrono_literals;

constexpr int kItems = 5'000;

// Tells when a run has sent its last event.
class RunEnd final : public services::EventSink {
 public:
  void emit_all(std::string_view event, const Json&) override {
    if (event == tasks::kSyncCompleteEvent || event == tasks::kSyncErrorEvent) over_ = true;
  }
  bool over() const { return over_; }
  void reset() { over_ = false; }

 private:
  std::atomic<bool> over_{false};
};

std::string items_reply() {
  fakes::FakeJson items = fakes::FakeJson::array();
  for (int i = 0; i < kItems; ++i)
    items.push_back({{"id", std::to_string(i)},
                     {"content", "Imported task " + std::to_string(i)},
                     {"priority", 1 + i % 4},
                     {"labels", {"work"}},
                     {"due", {{"date", "2025-03-07"}, {"is_recurring", false}}}});
  return fakes::FakeJson{{"full_sync", true}, {"sync_token", "a"}, {"items", items}}.dump();
}

void BM_ImportFiveThousandItems(benchmark::State& state) {
  auto clock = std::make_shared<ManualClock>();
  set_process_clock(clock);
  const auto folder =
      std::filesystem::temp_directory_path() / ("tavrelo-bench-import-" + std::to_string(getpid()));
  if (!database::initialize_storage(folder).database_ready) std::abort();
  fakes::FakeTodoist todoist;
  todoist.reply(200, items_reply());
  if (!tasks::set_todoist_api_base(todoist.api_base()) ||
      !database::write_preference("todoist_api_token", "bench-token"))
    std::abort();
  auto run_end = std::make_shared<RunEnd>();
  services::set_event_sink(run_end);
  runtime::Runtime runtime{2, 2, clock};

  std::atomic<bool> importing{false};
  std::atomic<bool> finished{false};
  std::atomic<std::int64_t> worst_wait_us{0};
  std::thread reader([&] {
    while (!finished) {
      if (!importing) {
        std::this_thread::sleep_for(1ms);
        continue;
      }
      const auto asked = std::chrono::steady_clock::now();
      (void)database::shared_connection().with_connection([](database::Connection& connection) -> Status {
        (void)database::single_integer_or(connection, "SELECT COUNT(*) FROM todoist_task_map", 0);
        return {};
      });
      const auto waited =
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - asked);
      worst_wait_us = std::max<std::int64_t>(worst_wait_us, waited.count());
      std::this_thread::sleep_for(2ms);
    }
  });

  for (auto _ : state) {
    state.PauseTiming();
    (void)database::shared_connection().with_connection([](database::Connection& connection) {
      return connection.execute("DELETE FROM todoist_task_map; DELETE FROM todo_tasks;");
    });
    run_end->reset();
    state.ResumeTiming();
    importing = true;
    if (!tasks::start_todoist_sync(runtime)) std::abort();
    while (!run_end->over()) {
      runtime.wait_idle();
      clock->advance(50ms);
      std::promise<void> marker;
      runtime.delay(0s, [&marker](const runtime::AbortHandle&) { marker.set_value(); });
      marker.get_future().wait();
    }
    runtime.wait_idle();
    importing = false;
  }
  finished = true;
  reader.join();
  state.counters["worst_wait_ms"] = static_cast<double>(worst_wait_us) / 1000.0;
  services::set_event_sink(nullptr);
  (void)tasks::set_todoist_api_base(tasks::kDefaultTodoistApiBase);
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_ImportFiveThousandItems)->Unit(benchmark::kMillisecond)->Iterations(3);
