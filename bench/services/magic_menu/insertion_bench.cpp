#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "injection/platform_injector.h"
#include "database/runtime_settings.h"
#include "window_model/main_thread.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "desktop/feedback_sounds/feedback_sounds.h"
#include "desktop/feedback_sounds/sound_tool/tone_synthesis.h"
#include "desktop/feedback_sounds/sound_tool/vorbis_encoding.h"
#include "services/magic_menu/insertion.h"

namespace tavrelo::magic_menu {
namespace {

using BenchClock = std::chrono::steady_clock;

// Real time, but every wait returns at once; the waits asked for are kept with the moment they
// were asked for, so that what is measured is the work between them and what the waits would
// have added is known.
class NoWaitClock final : public Clock {
 public:
  WallTime now() const override { return std::chrono::system_clock::now(); }
  SteadyTime steady_now() const override { return BenchClock::now(); }
  bool wait_until(std::unique_lock<std::mutex>&, std::condition_variable&, SteadyTime deadline,
                  const std::function<bool()>& ready) override {
    if (ready()) return true;
    const SteadyTime asked = steady_now();
    std::lock_guard guard(mutex_);
    waits_.emplace_back(asked, deadline - asked);
    return ready();
  }
  // The waits asked for before `moment` (all when none given), forgetting every wait kept.
  Duration take_waited(std::optional<SteadyTime> moment = std::nullopt) {
    std::lock_guard guard(mutex_);
    Duration total{};
    for (const auto& [asked, duration] : waits_)
      if (!moment || asked < *moment) total += duration;
    waits_.clear();
    return total;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<SteadyTime, Duration>> waits_;
};

void write_sound_files(const std::filesystem::path& folder) {
  namespace tool = services::sound_tool;
  std::filesystem::create_directories(folder);
  for (const auto& spec : tool::feedback_sound_specs()) {
    const auto encoded = tool::encode_ogg_vorbis(tool::synthesise(spec.tone), tool::kSampleRate).value();
    std::ofstream(folder / spec.file_name, std::ios::binary)
        .write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
  }
}

// A menu opened over notepad on the simulated desktop, then the insertion of its item with the
// real focus return, insertion sound and injector.
class InsertionBench {
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("tavrelo-bench-insert-" + std::to_string(::getpid()));
  std::unique_ptr<platform::Platform> platform_ =
      std::move(platform::make_platform("sim", {folder_, folder_ / "profile", std::make_shared<RealClock>()}))
          .value();

 public:
  InsertionBench() {
    database::runtime_settings().clipboard_restore_delay_ms = 0;
    write_sound_files(folder_ / "resources");
    sounds_ = std::make_shared<services::FeedbackSounds>(services::SoundStore::load(folder_ / "resources"),
                                                         platform_->audio(), std::make_shared<RealClock>(),
                                                         [](std::string_view) { return std::nullopt; });
    injector_ = clipboard::make_platform_injector(*platform_, {inject_clock_, inject_clock_});
    InsertionServices services;
    services.restore_previous_foreground = [this] { return overlays_.restore_previous_foreground(); };
    services.play_insert_sound = [this] { sounds_->play_insert_sound(); };
    services.inject_text = [this](std::string_view text) { injector_->inject_text(text); };
    services.notify = [](std::string_view, std::string_view) {};
    insertions_ = std::make_unique<MenuInsertions>(std::move(services), runtime_);
  }
  ~InsertionBench() {
    insertions_.reset();
    sounds_->stop();
    injector_.reset();
    platform_->sim()->settle();
    platform_.reset();
    std::filesystem::remove_all(folder_);
    database::runtime_settings().reset();
  }

  // The menu was shown over notepad and has the focus.
  void open_menu() {
    desktop().set_app_text(notepad_, "");
    desktop().focus(notepad_);
    overlays_.remember_previous_foreground();
    desktop().focus(menu_);
  }

  platform::sim::SimDesktop& desktop() { return *platform_->sim(); }

  platform::WindowHandle notepad_ = desktop().create_app({.exe_name = "notepad.exe"}).window;
  platform::WindowHandle menu_ = desktop().create_app({.exe_name = "other.exe"}).window;
  std::shared_ptr<NoWaitClock> focus_clock_ = std::make_shared<NoWaitClock>();
  std::shared_ptr<NoWaitClock> inject_clock_ = std::make_shared<NoWaitClock>();
  host::WindowRegistry windows_;
  host::MainThread main_;
  runtime::Runtime runtime_{1, 2};
  EvictionSafety safety_;
  IdleEviction eviction_{windows_, main_, runtime_, safety_, [](std::string_view) { return true; }};
  OverlayWindows overlays_{windows_, *platform_, eviction_, focus_clock_};
  std::shared_ptr<services::FeedbackSounds> sounds_;
  std::unique_ptr<clipboard::Injector> injector_;
  std::unique_ptr<MenuInsertions> insertions_;
};

// From the start of an insertion to its first injected record, the target coming back at the
// first attempt. The focus return's waits (15 ms, then 30 ms) and the injector's pacing take no
// time here: the counters report what they add before that record.
void BM_InsertionStartToFirstInjectedRecord(benchmark::State& state) {
  InsertionBench bench;
  double focus_waits_ms = 0;
  double inject_waits_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench.open_menu();
    (void)bench.focus_clock_->take_waited();
    (void)bench.inject_clock_->take_waited();
    const std::uint64_t calls = bench.desktop().injection_call_count();
    state.ResumeTiming();

    const auto start = BenchClock::now();
    bench.insertions_->insert_text_into_previous_window("482913");
    const auto first = bench.desktop().wait_for_injection_call(calls + 1, std::chrono::seconds(5));
    if (!first) {
      state.SkipWithError("nothing was injected");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(*first - start).count());

    state.PauseTiming();
    bench.insertions_->wait_idle();
    bench.desktop().settle();
    focus_waits_ms +=
        std::chrono::duration<double, std::milli>(bench.focus_clock_->take_waited(*first)).count();
    inject_waits_ms +=
        std::chrono::duration<double, std::milli>(bench.inject_clock_->take_waited(*first)).count();
    state.ResumeTiming();
  }
  state.counters["focus_waits_ms"] = benchmark::Counter(focus_waits_ms, benchmark::Counter::kAvgIterations);
  state.counters["inject_waits_ms"] = benchmark::Counter(inject_waits_ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InsertionStartToFirstInjectedRecord)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrelo::magic_menu
