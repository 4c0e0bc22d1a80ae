#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The web view's side of the start-up: its environment variables and its cache, which must not
// outlive the version of the pages that filled it.
namespace tavrelo::setup {

inline constexpr std::string_view kBundleIdentifier = "com.quorvintalmeshadex.tavrelo";

// Transparent default background and no throttling of hidden pages; every process.
void set_webview_environment();

// The primary's graphics choice: exactly "false" in `hardware_acceleration` disables the GPU;
// any other stored text, or none, removes the switch. A database that cannot be read leaves the
// inherited value alone.
void apply_hardware_acceleration(const std::filesystem::path& database_path);

// Whether the web views may draw with the graphics processor: not once the switch above is set.
bool gpu_rendering_allowed();

// The web view's cache folder under the user's local application-data folder.
std::filesystem::path webview_cache_folder(const std::filesystem::path& local_app_data);

// The primary's version check: when the stored `app_version` differs from the running version,
// the web view cache goes (when the base folder is known) and the running version is stored.
// Returns whether the cache was cleared.
bool sync_version_and_webview_cache(const std::filesystem::path& database_path,
                                    const std::optional<std::filesystem::path>& local_app_data);

}  // namespace tavrelo::setup
