#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "bench/support/latency_report.h"
#include "bench/support/snippet_library.h"
#include "database/analytics/analytics_writer.h"
#include "database/history/usage_writers.h"
#include "database/runtime_settings.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "engine/typing_system.h"
#include "keyboard/hook_messages.h"
#include "keyboard/key_processor.h"
#include "keyboard/keyboard_state.h"
#include "keyboard/typed_buffer.h"
#include "logging/startup.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "snippets/snippet_store.h"
#include "snippets/trigger_snapshot.h"
#include "trigger/keyword_index.h"
#include "trigger/trigger_queue.h"
#include "trigger/typing_monitor.h"
#include "utils/threads/runtime.h"

namespace tavrelo {
namespace {

using BenchClock = std::chrono::steady_clock;

std::filesystem::path fresh_folder(const char* name) {
  auto folder = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

std::shared_ptr<platform::Platform> sim_platform(const std::filesystem::path& folder) {
  platform::PlatformOptions options;
  options.data_dir = folder / "data";
  options.profile_root = folder / "profile";
  return std::shared_ptr<platform::Platform>(platform::make_platform("sim", std::move(options)).value());
}

// The typing road's surroundings as the program has them: a sim desktop, the file log, a started
// storage and the usage and analytics writer threads. At the end the storage is closed and the
// folder removed.
class RoadSetUp {
 public:
  explicit RoadSetUp(const char* name)
      : folder_(fresh_folder(name)),
        logger_(log::open_file_logging(folder_ / "logs")),
        platform_(sim_platform(folder_)) {
    database::initialize_storage(folder_ / "data");
    usage_writers_.emplace(database::recorded_database_path());
    analytics_writer_.emplace();
  }
  ~RoadSetUp() {
    usage_writers_.reset();
    analytics_writer_.reset();
    database::shared_connection().clear();
    std::filesystem::remove_all(folder_);
  }
  RoadSetUp(const RoadSetUp&) = delete;
  RoadSetUp& operator=(const RoadSetUp&) = delete;

  const std::shared_ptr<platform::Platform>& platform() const { return platform_; }

 private:
  std::filesystem::path folder_;
  std::shared_ptr<log::LogManager> logger_;
  std::shared_ptr<platform::Platform> platform_;
  std::optional<database::UsageWriters> usage_writers_;
  std::optional<database::AnalyticsWriter> analytics_writer_;
};

using tavrelo::bench::report_latency;

// The scheduler's share: one hand-off between two threads of this process, as the road makes
// several (hook thread, trigger worker, expansion task), at the same spacings as the rows below.
void BM_ConditionVariableWake(benchmark::State& state) {
  tavrelo::bench::run_wake_ping_pong(state);
}
BENCHMARK(BM_ConditionVariableWake)->Arg(0)->Iterations(20000);
BENCHMARK(BM_ConditionVariableWake)->Arg(1000)->Iterations(5000);

// One key-down through the keyboard procedure: checks, translation, the typed buffer and the
// post to the trigger worker (which drains concurrently, as in the program). The bench thread
// plays the hook thread: after each procedure it runs its loop's half, the deferred wake of the
// worker, timed apart. Arg: the pause between keys in microseconds (0: back to back; with a
// pause the worker is asleep at every key, as it is while a person types).
void BM_KeyEventToBufferAndHandOff(benchmark::State& state) {
  const auto folder = fresh_folder("tavrelo-bench-key");
  const auto logger = log::open_file_logging(folder / "logs");
  auto platform = sim_platform(folder);
  platform::sim::AppSetup setup;
  setup.exe_name = "notepad.exe";
  platform->sim()->create_app(setup);
  auto hook_queue = platform->messaging().open_queue().value();
  trigger::TriggerQueue queue([](const keyboard::BufferSnapshot&) {});
  queue.ensure_trigger_worker();
  auto keyboard_state = std::make_shared<keyboard::KeyboardState>();
  keyboard_state->hook_thread_id->set(hook_queue->thread_id());
  std::atomic<bool> allow_secure{false};
  keyboard::KeyProcessor processor(
      keyboard_state,
      {platform->windows(), platform->keyboard(), platform->automation(), platform->messaging()},
      keyboard::TriggerHandOff{
          [&queue](const keyboard::BufferSnapshot& snapshot) { return queue.post_trigger(snapshot); },
          [&queue] { queue.wake_worker(); }},
      {}, allow_secure, keyboard::focused_own_windows());
  platform::KeyEvent event;
  event.vk = platform::vk::letter('A');
  const auto pause = std::chrono::microseconds(state.range(0));
  std::vector<double> procedure_micros;
  std::vector<double> wake_micros;
  procedure_micros.reserve(state.max_iterations);
  wake_micros.reserve(state.max_iterations);
  for (auto _ : state) {
    if (pause.count() > 0) {
      state.PauseTiming();
      std::this_thread::sleep_for(pause);
      state.ResumeTiming();
    }
    const auto start = BenchClock::now();
    benchmark::DoNotOptimize(processor.on_key(event));
    const auto returned = BenchClock::now();
    while (const auto message = hook_queue->peek())
      if (message->id == keyboard::kWakeTriggerWorker) processor.run_deferred_wake();
    const auto woken = BenchClock::now();
    procedure_micros.push_back(std::chrono::duration<double, std::micro>(returned - start).count());
    wake_micros.push_back(std::chrono::duration<double, std::micro>(woken - returned).count());
  }
  report_latency(state, procedure_micros);
  report_latency(state, wake_micros, "wake_");
  queue.wait_idle(std::chrono::seconds(5));
}
BENCHMARK(BM_KeyEventToBufferAndHandOff)->Arg(0)->Iterations(200000);
BENCHMARK(BM_KeyEventToBufferAndHandOff)->Arg(1000)->Iterations(5000);

// One buffer snapshot tested against 10,000 snippets, none of which matches (a full walk).
class FixedEnvironment final : public trigger::TriggerEnvironment, public trigger::ExpansionStarter {
 public:
  explicit FixedEnvironment(services::TriggerSnapshotHandle snapshot)
      : snippets_(std::make_shared<const trigger::PreparedSnippets>(std::move(snapshot))) {}
  trigger::PreparedSnippetsHandle trigger_snippets() override { return snippets_; }
  std::optional<std::string> foreground_exe_name() override { return std::string("notepad.exe"); }
  std::optional<std::string> claim_typed_buffer(const keyboard::BufferSnapshot&) override {
    return std::string();
  }
  void release_typed_buffer() override {}
  void set_listener_active(bool) override {}
  void play_insert_sound() override {}
  void sleep_ms(std::uint64_t) override {}
  void start_secret(trigger::SecretExpansion) override {}
  void start_substitution(trigger::SubstitutionRequest) override {}
  void start_ai_prompt(snippets::Snippet, bool, std::string) override {}
  void abandon() override {}

 private:
  trigger::PreparedSnippetsHandle snippets_;
};

std::vector<snippets::SnippetSummary> ten_thousand_summaries() {
  std::vector<snippets::SnippetSummary> summaries;
  for (int i = 0; i < 10000; ++i) {
    snippets::SnippetSummary s;
    s.uuid = std::to_string(i);
    // Half of them end with the buffer's last letter, so they pass the first look.
    s.keyword = "kw" + std::to_string(i) + (i % 3 == 0 ? "\xC3\xA9" : "") + (i % 2 ? "w" : "");
    s.case_sensitivity =
        i % 2 ? snippets::CaseSensitivity::CaseInsensitive : snippets::CaseSensitivity::CaseSensitive;
    s.matching_mode = i % 5 ? snippets::MatchingMode::Strict : snippets::MatchingMode::Loose;
    if (i % 10 == 0) s.app_whitelist = "notepad.exe, winword.exe";
    summaries.push_back(std::move(s));
  }
  return summaries;
}

// Matching reads the keyword index made with the prepared set.
void BM_MatchSnapshotAgainstTenThousandSnippets(benchmark::State& state) {
  services::TriggerSnapshot snapshot;
  snapshot.summaries = ten_thousand_summaries();
  FixedEnvironment environment(std::make_shared<const services::TriggerSnapshot>(std::move(snapshot)));
  keyboard::ExpansionSlots slots;
  trigger::TypingMonitor monitor(environment, environment, {}, slots,
                                 [] { return trigger::MonitorSettings{}; });
  const keyboard::BufferSnapshot typed{"Thanks for the quick reply, see you at the meeting kw", 0, 0};
  for (auto _ : state) monitor.process_typed_text(typed);
}
BENCHMARK(BM_MatchSnapshotAgainstTenThousandSnippets)->Unit(benchmark::kMicrosecond);

// The one-off cost of that index, paid off the trigger worker after the snippets changed.
void BM_KeywordIndexOfTenThousandSnippets(benchmark::State& state) {
  const auto summaries = ten_thousand_summaries();
  for (auto _ : state) benchmark::DoNotOptimize(trigger::KeywordIndex(summaries));
}
BENCHMARK(BM_KeywordIndexOfTenThousandSnippets)->Unit(benchmark::kMicrosecond);

// From the key that completes a keyword to the first injected record, with every configured
// delay at 0: hook, hand-off, matching, the expansion task, evaluation and the usage records.
// Arg: the pause between the keys of " sig" in microseconds (0: back to back, the worker still
// busy with the keys before; 1000: 1 ms apart).
void BM_TerminatingKeyToFirstInjectedRecord(benchmark::State& state) {
  // As in the program: usage and analytics rows go to their writer threads.
  const RoadSetUp road("tavrelo-bench-road");
  const auto& platform = road.platform();
  auto snippet = snippets::new_snippet("Sig", "sig", "Best regards", "", std::nullopt);
  (void)services::insert_snippet(snippet);
  auto& settings = database::runtime_settings();
  settings.set_mirrored_preference("substitution_erase_delay_ms", "0");
  settings.typing_monitor_settle_delay_ms = 0;
  settings.clipboard_restore_delay_ms = 0;
  platform::sim::SimDesktop& desktop = *platform->sim();
  platform::sim::AppSetup setup;
  setup.exe_name = "notepad.exe";
  desktop.create_app(setup);
  const auto pause = std::chrono::microseconds(state.range(0));
  {
    engine::TypingSystem typing(platform);
    typing.start();
    auto expand_once = [&] {
      const std::uint64_t before = desktop.injection_call_count();
      desktop.type_text(" si", pause);
      const auto start = BenchClock::now();
      desktop.type_text("g");
      // The call's own time: the wake-up of this thread is no part of the road.
      const auto injected = desktop.wait_for_injection_call(before + 1, std::chrono::seconds(5));
      const double micros =
          std::chrono::duration<double, std::micro>(injected.value_or(start) - start).count();
      typing.wait_idle(std::chrono::seconds(5));
      // The expansion's bookkeeping (usage rows, a disk flush) ends long before a person types
      // the next keyword.
      runtime::process_runtime().wait_idle();
      return micros;
    };
    // The first expansions after start-up pay one-off costs (worker threads, first statements).
    for (int i = 0; i < 5; ++i) expand_once();
    std::vector<double> micros;
    for (auto _ : state) micros.push_back(expand_once());
    report_latency(state, micros);
  }
}
BENCHMARK(BM_TerminatingKeyToFirstInjectedRecord)->Arg(0)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminatingKeyToFirstInjectedRecord)->Arg(1000)->Iterations(300)->Unit(benchmark::kMillisecond);

// When the injected calls of one expansion were made, on the desktop's clock.
struct ExpansionCalls {
  BenchClock::time_point erase;         // its first Backspace
  BenchClock::time_point paste;         // V of its paste chord
  BenchClock::time_point first_replay;  // the first held key sent again after it
  BenchClock::time_point last_replay;   // the last one before the next expansion
};

// Splits the injected calls into expansions: each begins with a Backspace after a paste.
std::vector<ExpansionCalls> expansion_calls(platform::sim::SimDesktop& desktop) {
  const auto calls = desktop.injection_calls();
  const std::uint64_t first_call = desktop.injection_call_count() - calls.size() + 1;
  std::vector<ExpansionCalls> expansions;
  enum class Phase { before_erase, erasing, pasted } phase = Phase::before_erase;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const auto at = desktop.wait_for_injection_call(first_call + i, std::chrono::milliseconds(0));
    if (!at) break;
    for (const auto& record : calls[i]) {
      if (record.key_up()) continue;
      if (record.extra_info == keyboard::kReplayMark) {
        if (phase != Phase::pasted) continue;
        if (expansions.back().first_replay == BenchClock::time_point{}) expansions.back().first_replay = *at;
        expansions.back().last_replay = *at;
      } else if (record.vk == platform::vk::kBackspace && phase != Phase::erasing) {
        expansions.push_back({*at, {}, {}, {}});
        phase = Phase::erasing;
      } else if (record.vk == platform::vk::letter('V') && phase == Phase::erasing) {
        expansions.back().paste = *at;
        phase = Phase::pasted;
      }
    }
  }
  return expansions;
}

// Fifty keywords typed with the default delays and 10,000 snippets, a key every Arg ms (10: 100 keys
// a second); each
// keyword completed while an expansion runs is held and expands in its turn. Reports the time
// from one expansion's erase to the next one's (end to end) and its parts: the erase to the paste
// chord's V, V to the first held key sent again, the held keys, and the last of them (which
// completes the next keyword) to the next erase, the settle delay included.
void BM_FiftyConsecutiveExpansions(benchmark::State& state) {
  constexpr int kKeywords = 50;
  const auto per_key = std::chrono::milliseconds(state.range(0));
  const RoadSetUp road("tavrelo-bench-burst");
  const auto& platform = road.platform();
  snippets::bench::seed_snippet_library(10000, [](int, snippets::Snippet&) {});
  (void)services::insert_snippet(snippets::new_snippet("Sig", "sig", "Best regards", "", std::nullopt));
  // A session has long loaded its snippets by then; the first load is reported on its own.
  const auto load_start = BenchClock::now();
  (void)services::refresh_snippet_cache();
  state.counters["snippet_load_ms"] =
      std::chrono::duration<double, std::milli>(BenchClock::now() - load_start).count();
  platform::sim::SimDesktop& desktop = *platform->sim();
  std::vector<double> cycle_ms;
  std::vector<double> erase_to_paste_ms;
  std::vector<double> paste_to_replay_ms;
  std::vector<double> replay_ms;
  std::vector<double> replay_to_erase_ms;
  std::string expected;
  for (int i = 0; i < kKeywords; ++i) expected += "Best regards ";
  {
    engine::TypingSystem typing(platform);
    typing.start();
    for (auto _ : state) {
      state.PauseTiming();
      platform::sim::AppSetup setup;
      setup.exe_name = "notepad.exe";
      const auto app = desktop.create_app(setup);
      state.ResumeTiming();
      for (int i = 0; i < kKeywords; ++i) {
        for (char ch : std::string_view("sig ")) {
          desktop.type_text(std::string(1, ch));
          std::this_thread::sleep_for(per_key);
        }
      }
      typing.wait_idle(std::chrono::seconds(30));
      desktop.settle();
      state.PauseTiming();
      if (desktop.app_text(app.window) != expected) {
        state.SkipWithError("a keyword did not expand in order, or a character was lost or stray");
        break;
      }
      auto expansions = expansion_calls(desktop);
      expansions.erase(expansions.begin(),
                       expansions.end() - std::min<std::ptrdiff_t>(kKeywords, expansions.size()));
      auto ms = [](BenchClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
      for (std::size_t i = 0; i < expansions.size(); ++i) {
        erase_to_paste_ms.push_back(ms(expansions[i].paste - expansions[i].erase));
        if (i + 1 < expansions.size()) {
          cycle_ms.push_back(ms(expansions[i + 1].erase - expansions[i].erase));
          paste_to_replay_ms.push_back(ms(expansions[i].first_replay - expansions[i].paste));
          replay_ms.push_back(ms(expansions[i].last_replay - expansions[i].first_replay));
          replay_to_erase_ms.push_back(ms(expansions[i + 1].erase - expansions[i].last_replay));
        }
      }
      runtime::process_runtime().wait_idle();
      state.ResumeTiming();
    }
  }
  auto report = [&](std::vector<double>& values, const std::string& name) {
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    state.counters[name + "_p50_ms"] = values[values.size() / 2];
    state.counters[name + "_p99_ms"] = values[std::min(values.size() - 1, values.size() * 99 / 100)];
  };
  report(cycle_ms, "expansion");
  report(erase_to_paste_ms, "erase_to_v");
  report(paste_to_replay_ms, "v_to_replay");
  report(replay_ms, "replay");
  report(replay_to_erase_ms, "replay_to_erase");
}
BENCHMARK(BM_FiftyConsecutiveExpansions)->Arg(10)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo
