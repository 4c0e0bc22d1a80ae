#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/snippet_library.h"
#include "commands/windows/magic_menu_commands.h"
#include "commands/router/router.h"
#include "window_model/main_thread.h"
#include "window_model/window_registry.h"
#include "platform/platform.h"
#include "services/magic_menu/insertion.h"
#include "popups/overlay_windows.h"
#include "services/magic_menu/window_services.h"

namespace tavrelo::magic_menu {
namespace {

constexpr int kLibrarySize = 10'000;

// `insert_magic_snippet` as a page calls it, through the router, on a library of 10,000
// snippets with the menu shown: from the call to its answer. The insertion that follows runs
// after the answer and is left out (its own benchmark measures it); here it does nothing.
class InsertCommandBench {
 public:
  InsertCommandBench() {
    snippets::bench::seed_snippet_library(kLibrarySize, [this](int index, snippets::Snippet& snippet) {
      if (index == kLibrarySize / 2) uuid_ = snippet.uuid;
    });
    auto registry = std::make_shared<commands::CommandRegistry>();
    commands::register_magic_menu_commands(*registry);
    router_ = std::make_unique<commands::Router>(std::move(registry), runtime_);
    set_window_services(std::make_shared<WindowServices>(
        WindowServices{windows_, eviction_, safety_, overlays_, insertions_, *platform_}));
  }
  ~InsertCommandBench() {
    set_window_services(nullptr);
    insertions_.wait_idle();
  }

  void show_menu() { (void)overlays_.show_overlay_window(PopupWindowKind::magic_menu); }
  Result<Json> insert() {
    return router_->invoke_and_wait({"magic-menu", "insert_magic_snippet", Json{{"uuid", uuid_}}});
  }
  void settle() { insertions_.wait_idle(); }

 private:
  static InsertionServices idle_insertion() {
    InsertionServices services;
    services.restore_previous_foreground = [] { return FocusReturn::no_target; };
    services.play_insert_sound = [] {};
    services.run_substitution = [](const trigger::SubstitutionRequest&) {};
    return services;
  }

  snippets::bench::BenchDataFolder folder_{"tavrelo-bench-insert-command"};
  std::unique_ptr<platform::Platform> platform_ =
      std::move(platform::make_platform(
                    "sim", {folder_.path(), folder_.path() / "profile", std::make_shared<RealClock>()}))
          .value();
  host::WindowRegistry windows_;
  host::MainThread main_;
  runtime::Runtime runtime_{2, 2};
  EvictionSafety safety_;
  IdleEviction eviction_{windows_, main_, runtime_, safety_, [](std::string_view) { return true; }};
  OverlayWindows overlays_{windows_, *platform_, eviction_, std::make_shared<RealClock>()};
  MenuInsertions insertions_{idle_insertion(), runtime_};
  std::unique_ptr<commands::Router> router_;
  std::string uuid_;
};

void BM_InsertMagicSnippetAnswer(benchmark::State& state) {
  InsertCommandBench bench;
  for (auto _ : state) {
    state.PauseTiming();
    bench.show_menu();
    state.ResumeTiming();
    const Result<Json> answer = bench.insert();
    state.PauseTiming();
    if (!answer.ok()) {
      state.SkipWithError(answer.error_text().c_str());
      break;
    }
    bench.settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InsertMagicSnippetAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrelo::magic_menu
