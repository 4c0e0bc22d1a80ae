#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/snippet_library.h"
#include "host/bridge/event_hub.h"
#include "host/desktop/global_shortcuts.h"
#include "window_model/main_thread.h"
#include "window_model/window_registry.h"
#include "logging/startup.h"
#include "platform/platform.h"
#include "popups/diagnostics.h"
#include "setup/windows/window_side.h"
#include "utils/threads/runtime.h"
#include "variable/input/input_session.h"

namespace tavrelo::setup {
namespace {

namespace fs = std::filesystem;

constexpr int kSnippetHotkeys = 500;

// A distinct combination per snippet, none of them one of the program's own: every one holds Super.
std::string snippet_hotkey(int index) {
  static constexpr std::array<std::string_view, 8> kModifiers = {
      "Super",          "Super+Alt",       "Super+Shift",      "Super+Ctrl",
      "Super+Ctrl+Alt", "Super+Alt+Shift", "Super+Ctrl+Shift", "Super+Ctrl+Alt+Shift"};
  static constexpr std::string_view kSingleCharacterKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr int kCharacters = static_cast<int>(kSingleCharacterKeys.size());
  constexpr int kFunctionKeys = 24;
  constexpr int kNumpadKeys = 10;
  const int key = index % (kCharacters + kFunctionKeys + kNumpadKeys);
  std::string name;
  if (key < kCharacters) {
    name = std::string(1, kSingleCharacterKeys[key]);
  } else if (key < kCharacters + kFunctionKeys) {
    name = "F" + std::to_string(key - kCharacters + 1);
  } else {
    name = "Num" + std::to_string(key - kCharacters - kFunctionKeys);
  }
  return std::string(kModifiers[index / (kCharacters + kFunctionKeys + kNumpadKeys)]) + "+" + name;
}

// The window side as start-up finds it: storage with 500 snippets that carry a hotkey, preferences
// read from the store, the file log and the diagnostics file.
class StartedWindowSide {
 public:
  StartedWindowSide()
      : folder_(fs::temp_directory_path() / ("tavrelo-bench-shortcuts-" + std::to_string(::getpid()))),
        logger_(log::open_file_logging(folder_ / "logs")),
        platform_(platform::make_platform(
                      "sim", {folder_ / "data", folder_ / "profile", std::make_shared<RealClock>()})
                      .value()) {
    snippets::bench::seed_snippet_library(kSnippetHotkeys, [](int index, snippets::Snippet& snippet) {
      snippet.hotkey = snippet_hotkey(index);
    });
    magic_menu::set_diagnostics_folder(folder_);
    side_ = std::make_unique<WindowSide>(WindowSideParts{
        windows_, events_, main_, shortcuts_, *platform_, runtime_, std::make_shared<RealClock>(), sessions_,
        [](std::string_view) { return std::nullopt; }, std::nullopt});
  }

  ~StartedWindowSide() {
    side_.reset();
    magic_menu::set_diagnostics_folder(std::nullopt);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  WindowSide& side() { return *side_; }
  host::GlobalShortcuts& shortcuts() { return shortcuts_; }

 private:
  snippets::bench::BenchDataFolder storage_{"tavrelo-bench-shortcut-library"};
  fs::path folder_;
  std::shared_ptr<log::LogManager> logger_;
  std::unique_ptr<platform::Platform> platform_;
  host::WindowRegistry windows_;
  host::EventHub events_;
  host::MainThread main_;
  host::GlobalShortcuts shortcuts_;
  runtime::Runtime runtime_{1, 1};
  variable::InputSessionStore sessions_{{}, std::make_shared<RealClock>()};
  std::unique_ptr<WindowSide> side_;
};

// The whole table from nothing registered, as at start-up: 25 preference reads, the snippet store
// read, 500 snippet hotkeys and the rest of the table, the diagnostics and the magic menu's
// pre-warm (built once, found afterwards). Budget: under 10 ms.
void BM_RegisterGlobalShortcutsWith500SnippetHotkeys(benchmark::State& state) {
  StartedWindowSide started;
  std::size_t registered = 0;
  for (auto _ : state) {
    state.PauseTiming();
    started.shortcuts().unregister_all();
    state.ResumeTiming();
    const std::vector<std::string> failures = started.side().register_global_shortcuts();
    if (!failures.empty()) state.SkipWithError(failures.front().c_str());
    registered = started.shortcuts().registered().size();
  }
  state.counters["registered"] = static_cast<double>(registered);
}
BENCHMARK(BM_RegisterGlobalShortcutsWith500SnippetHotkeys)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::setup
