#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "bench/support/no_wait_clock.h"
#include "injection/injection_context.h"
#include "injection/text_injection.h"
#include "database/runtime_settings.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"

namespace tavrelo::clipboard {
namespace {

using BenchClock = std::chrono::steady_clock;

// Forwards to the desktop and notes when the first record of a run went out.
class FirstRecordProbe final : public platform::InputInjection {
 public:
  explicit FirstRecordProbe(platform::InputInjection& target) : target_(target) {}
  std::uint32_t send_input(std::span<const platform::InputRecord> records) override {
    if (!first_) first_ = BenchClock::now();
    return target_.send_input(records);
  }
  void reset() { first_.reset(); }
  std::optional<BenchClock::time_point> first() const { return first_; }

 private:
  platform::InputInjection& target_;
  std::optional<BenchClock::time_point> first_;
};

class PasteBench {
  // Declared first: everything below refers to the platform.
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("tavrelo-bench-inject-" + std::to_string(::getpid()));
  std::unique_ptr<platform::Platform> platform_ =
      std::move(platform::make_platform("sim", {folder_, folder_ / "profile", std::make_shared<RealClock>()}))
          .value();
  platform::WindowHandle app_ =
      platform_->sim()->create_app(platform::sim::AppSetup{.exe_name = "notepad.exe"}).window;

 public:
  PasteBench() { database::runtime_settings().clipboard_restore_delay_ms = 0; }
  ~PasteBench() {
    restore.flush();  // the platform goes first
    platform_->sim()->settle();
    platform_.reset();
    std::filesystem::remove_all(folder_);
    database::runtime_settings().reset();
  }

  FirstRecordProbe probe{platform_->injection()};
  KeySender keys{probe, platform_->keyboard(), std::make_shared<tavrelo::bench::NoWaitClock>()};
  DeferredRestore restore{platform_->clipboard(), keys, std::make_shared<tavrelo::bench::NoWaitClock>()};
  InjectionContext context{platform_->clipboard(),     platform_->automation(),
                           platform_->known_folders(), keys,
                           platform_->windows(),       restore,
                           platform_->path_texts()};

  void settle() {
    restore.flush();
    platform_->sim()->settle();
    platform_->sim()->set_app_text(app_, "");
  }
  platform::sim::SimDesktop& desktop() { return *platform_->sim(); }
};

// From the call of inject_text to its first injected record (the paste chord), with the
// clipboard save and write in between; the fixed pacing waits take no time here.
void BM_InjectTextToFirstRecord(benchmark::State& state) {
  PasteBench bench;
  (void)bench.desktop().set_clipboard_text("the user's clipboard");
  const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    bench.probe.reset();
    const auto start = BenchClock::now();
    inject_text(bench.context, text);
    state.SetIterationTime(std::chrono::duration<double>(*bench.probe.first() - start).count());
    state.PauseTiming();
    bench.settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InjectTextToFirstRecord)->Arg(16)->Arg(4096)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole paste with every wait at zero: save, write, chord, restore (the deferred restore is
// run before the clock stops).
void BM_InjectTextWhole(benchmark::State& state) {
  PasteBench bench;
  (void)bench.desktop().set_clipboard_text("the user's clipboard");
  const std::string text(64, 'x');
  for (auto _ : state) {
    inject_text(bench.context, text);
    bench.restore.flush();
    state.PauseTiming();
    bench.settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InjectTextWhole)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrelo::clipboard
