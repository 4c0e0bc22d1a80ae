#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "window_model/main_thread.h"
#include "window_model/window_registry.h"
#include "logging/startup.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "popups/diagnostics.h"
#include "popups/idle_eviction.h"
#include "popups/overlay_windows.h"
#include "utils/threads/runtime.h"

namespace tavrelo::magic_menu {
namespace {

namespace fs = std::filesystem;

// The window side as the shortcut toggle finds it: a file log, the diagnostics file, the
// "magic-menu" window built at start-up and hidden, a text editor in front.
class ReusedMenu {
 public:
  ReusedMenu()
      : folder_(fs::temp_directory_path() / ("tavrelo-bench-menu-" + std::to_string(::getpid()))),
        logger_(log::open_file_logging(folder_ / "logs")),
        platform_(sim_platform(folder_)) {
    set_diagnostics_folder(folder_);
    platform_->sim()->create_app(platform::sim::AppSetup{.exe_name = "notepad.exe"});
    (void)get_or_create_popup_window(windows_, PopupWindowKind::magic_menu);
  }

  ~ReusedMenu() {
    set_diagnostics_folder(std::nullopt);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // What a dismissal leaves: the menu hidden, its idle close pending, the editor in front.
  void dismiss() {
    (void)overlays_.hide_overlay_window("magic-menu");
    platform_->sim()->focus(platform_->sim()->find_app("notepad.exe")->window);
  }

  OverlayWindows& overlays() { return overlays_; }
  host::WindowRegistry& windows() { return windows_; }

 private:
  static std::unique_ptr<platform::Platform> sim_platform(const fs::path& folder) {
    return platform::make_platform("sim",
                                   {folder / "data", folder / "profile", std::make_shared<RealClock>()})
        .value();
  }

  fs::path folder_;
  std::shared_ptr<log::LogManager> logger_;
  std::unique_ptr<platform::Platform> platform_;
  host::WindowRegistry windows_;
  host::MainThread main_;
  runtime::Runtime runtime_{1, 1};
  EvictionSafety safety_;
  IdleEviction eviction_{windows_, main_, runtime_, safety_, [](std::string_view) { return true; }};
  OverlayWindows overlays_{windows_, *platform_, eviction_, std::make_shared<RealClock>()};
};

// Shortcut press to the reused menu shown and focused: the whole show path (remember the
// editor, cancel the idle close, find the window, centre, stamp, show, focus, three diagnostic
// lines). Budget: under 1 ms.
void BM_ShowReusedMenu(benchmark::State& state) {
  ReusedMenu menu;
  for (auto _ : state) {
    state.PauseTiming();
    menu.dismiss();
    state.ResumeTiming();
    auto shown = menu.overlays().show_overlay_window(PopupWindowKind::magic_menu);
    if (!shown.ok() || !shown->focused) {
      state.SkipWithError("the menu was not shown focused");
      break;
    }
  }
}
BENCHMARK(BM_ShowReusedMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrelo::magic_menu
