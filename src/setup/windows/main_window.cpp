#include "setup/windows/main_window.h"

#include <chrono>
#include <fstream>
#include <string>

#include "popups/diagnostics.h"
#include "utils/clock.h"
#include "utils/log.h"

namespace tavrelo::setup {

host::WindowOptions recreated_main_window_options() {
  host::WindowOptions options;
  options.label = "main";
  options.url = "index.html";
  options.title = "Tavrelo — Smart Snippet Expander";
  options.inner_size = {1000, 650};
  options.min_inner_size = host::LogicalSize{700, 500};
  options.decorations = true;
  options.resizable = true;
  options.center = true;
  options.visible = true;
  return options;
}

void write_primary_hwnd_file(const std::filesystem::path& data_folder, std::uint64_t native_handle) {
  std::ofstream file(data_folder / kPrimaryWindowFileName, std::ios::trunc | std::ios::binary);
  file << native_handle;
}

Result<bool> recreate_main_window(const MainWindowPlace& place) {
  if (place.windows.exists("main")) return false;
  const Clock::SteadyTime started = process_clock().steady_now();
  if (Status built = place.windows.create(place.as_it_was.value_or(recreated_main_window_options()));
      !built) {
    magic_menu::write_magic_menu_diagnostic("eviction",
                                            "main window recreation failed: " + built.error_text());
    return Error("Failed to recreate main window: " + built.error_text());
  }
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(process_clock().steady_now() - started).count();
  log::info(log::kPerfTarget, "[PERF] main_window_recreated elapsed_ms=" + std::to_string(elapsed));
  magic_menu::write_magic_menu_diagnostic("eviction", "recreated main window after idle eviction");
  if (place.native_handle && place.data_folder) {
    if (std::optional<std::uint64_t> handle = place.native_handle("main"))
      write_primary_hwnd_file(*place.data_folder, *handle);
  }
  return true;
}

}  // namespace tavrelo::setup
