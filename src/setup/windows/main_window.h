#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "window_model/window_registry.h"
#include "window_model/window_types.h"
#include "utils/result.h"

// The main window as built again after idle eviction closed it.
namespace tavrelo::setup {

inline constexpr const char* kPrimaryWindowFileName = "tavrelo_primary_hwnd.txt";

// How it is built again when nothing is known of how the user had it.
host::WindowOptions recreated_main_window_options();

// Writes the window's native handle where a second start of the program looks for the main
// window; a failure is ignored.
void write_primary_hwnd_file(const std::filesystem::path& data_folder, std::uint64_t native_handle);

struct MainWindowPlace {
  host::WindowRegistry& windows;
  // The desktop's handle of a window; none when it cannot be had.
  std::function<std::optional<std::uint64_t>(std::string_view label)> native_handle;
  // Where the primary-window file goes; none: nowhere.
  std::optional<std::filesystem::path> data_folder;
  // How the user last had it (MainWindowMemory); none: recreated_main_window_options.
  std::optional<host::WindowOptions> as_it_was = std::nullopt;
};

// The window "main", built when missing (true then). Fails with "Failed to recreate main
// window: {error}".
Result<bool> recreate_main_window(const MainWindowPlace& place);

}  // namespace tavrelo::setup
