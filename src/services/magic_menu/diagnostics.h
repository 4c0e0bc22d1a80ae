#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// One line per step of the pop-up window code, into the application log and into
// "magic-menu-diagnostics.log" in the program's data folder.
namespace tavrelo::magic_menu {

inline constexpr const char* kDiagnosticsFileName = "magic-menu-diagnostics.log";

// Where the file goes; none keeps the file off (lines still reach the application log). Set
// once at start-up, before the first line.
void set_diagnostics_folder(std::optional<std::filesystem::path> folder);

// Never fails; callable from any thread.
void write_magic_menu_diagnostic(std::string_view category, std::string_view message);

}  // namespace tavrelo::magic_menu
