#include "commands/windows/downloads_commands.h"

#include <filesystem>
#include <optional>
#include <string>

#include "injection/raw_text_injection.h"
#include "services/downloads/download_path_check.h"
#include "services/downloads/download_scan.h"
#include "services/downloads/downloads_cache.h"
#include "services/downloads/downloads_folder.h"
#include "services/downloads/downloads_watcher.h"
#include "desktop/foreground/foreground_queries.h"
#include "services/magic_menu/insertion_target.h"
#include "services/magic_menu/menu_clipboard.h"
#include "services/magic_menu/window_services.h"
#include "utils/log.h"

namespace tavrelo::commands {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDownloadsCommandsLogTarget = "tavrelo_lib::commands::downloads_cmds";
constexpr std::string_view kDownloadsMenuLabel = "downloads-menu";
constexpr const char* kDesktopUnavailable = "The desktop is not available";

Result<fs::path> checked_path(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string requested, call.args.required<std::string>("absolutePath"));
  std::optional<fs::path> path = downloads::resolve_download_path(requested);
  if (!path) return Error(downloads::kInvalidDownloadPath);
  return std::move(*path);
}

Result<std::size_t> count_arg(const CommandCall& call, std::string_view key) {
  TAVRELO_ASSIGN_OR_RETURN(std::uint64_t value, call.args.required<std::uint64_t>(key));
  return static_cast<std::size_t>(value);
}

Result<Json> fetch_downloads(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::optional<std::string> search, call.args.optional<std::string>("search"));
  TAVRELO_ASSIGN_OR_RETURN(std::size_t offset, count_arg(call, "offset"));
  TAVRELO_ASSIGN_OR_RETURN(std::size_t limit, count_arg(call, "limit"));
  TAVRELO_ASSIGN_OR_RETURN(std::optional<bool> force, call.args.optional<bool>("forceRefresh"));
  if (force.value_or(false) || !downloads::downloads_cache().has_list())
    TAVRELO_TRY(downloads::scan_downloads());
  Json files = Json::array();
  for (const downloads::DownloadedFile& file : downloads::downloads_cache().select(search, offset, limit))
    files.push_back(downloads::to_json(file));
  return files;
}

// The file goes only to the window the menu was opened over: when that window cannot be brought
// back, nothing is injected.
Result<Json> insert_downloaded_file(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(fs::path path, checked_path(call));
  const auto services = magic_menu::window_services();
  if (!services) return Error(magic_menu::kWindowsUnavailable);
  // The path is the user's data: the log gets its length only.
  log::info(kDownloadsCommandsLogTarget,
            "[DOWNLOADS] Attempting to insert file (" + std::to_string(path.native().size()) + " bytes)");
  if (services->windows.exists(kDownloadsMenuLabel))
    (void)services->overlays.hide_overlay_window(kDownloadsMenuLabel);
  if (!magic_menu::target_accepts_insertion(services->overlays.restore_previous_foreground(), {}))
    return Json(nullptr);
  const auto texts = downloads::download_path_texts();
  if (services::is_foreground_terminal(services->desktop.windows())) {
    const std::string quoted = texts->quoted(path.native());
    log::info(kDownloadsCommandsLogTarget, "[DOWNLOADS] Target is terminal app, injecting quoted path (" +
                                               std::to_string(quoted.size()) + " bytes)");
    (void)clipboard::insert_raw_text(quoted);
  } else {
    (void)clipboard::insert_file_drop(texts->plain(path.native()));
  }
  return Json(nullptr);
}

Result<Json> copy_downloaded_path(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(fs::path path, checked_path(call));
  const downloads::DownloadsDesktop desktop = downloads::downloads_desktop();
  if (!desktop.clipboard) return Error(kDesktopUnavailable);
  const std::string quoted = downloads::download_path_texts()->quoted(path.native());
  (void)magic_menu::set_clipboard_text_and_files(*desktop.clipboard, quoted, std::nullopt);
  return Json(nullptr);
}

Result<Json> open_downloaded_location(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(fs::path path, checked_path(call));
  const downloads::DownloadsDesktop desktop = downloads::downloads_desktop();
  if (!desktop.opener) return Error(kDesktopUnavailable);
  TAVRELO_TRY(desktop.opener->reveal(path));
  return Json(nullptr);
}

Result<Json> refresh_downloads_cache_from_settings(const CommandCall&) {
  TAVRELO_TRY(downloads::scan_downloads());
  downloads::start_next_downloads_watcher();
  return Json(nullptr);
}

}  // namespace

void register_downloads_commands(CommandRegistry& registry) {
  registry.add("fetch_downloads", fetch_downloads);
  registry.add("insert_downloaded_file", insert_downloaded_file);
  registry.add("copy_downloaded_path", copy_downloaded_path);
  registry.add("open_downloaded_location", open_downloaded_location);
  registry.add("refresh_downloads_cache_from_settings", refresh_downloads_cache_from_settings);
}

}  // namespace tavrelo::commands
