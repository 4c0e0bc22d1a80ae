#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

// One line per step of the pop-up window code, into the application log and into
// "magic-menu-diagnostics.log" in the program's data folder:
// "[{local RFC 3339 time}] [{category}] {message}\n", the message redacted as the application
// log redacts it. At 5 MiB the file becomes "magic-menu-diagnostics.log.1" (one kept).
namespace tavrelo::magic_menu {

inline constexpr const char* kDiagnosticsFileName = "magic-menu-diagnostics.log";
inline constexpr const char* kRotatedDiagnosticsFileName = "magic-menu-diagnostics.log.1";
inline constexpr std::uintmax_t kDiagnosticsRotationBytes = 5 * 1024 * 1024;
inline constexpr std::string_view kDiagnosticsWarnTarget = "tavrelo_lib::services::magic_menu::window_utils";

// Where the file goes; none keeps the file off (lines still reach the application log). The
// folder is created at the first line after this call; when that fails, one WARN is logged and
// the file stays off until the folder is set again.
void set_diagnostics_folder(std::optional<std::filesystem::path> folder);
// The folder last set, whether or not it could be created.
std::optional<std::filesystem::path> diagnostics_folder();

// Never fails; callable from any thread. The file gets each line in one append-mode write.
void write_magic_menu_diagnostic(std::string_view category, std::string_view message);
// A line of the "overlay" category: the pop-up and overlay windows' show and hide paths.
inline void write_overlay_diagnostic(std::string_view message) {
  write_magic_menu_diagnostic("overlay", message);
}

}  // namespace tavrelo::magic_menu
