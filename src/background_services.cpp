#include "background_services.h"

#include <string>
#include <system_error>

#include "activity/runtime/activity_services.h"
#include "activity/worker/activity_worker.h"
#include "clipboard/capture/change_capture.h"
#include "clipboard/editor/editor_files.h"
#include "clipboard/history/history_events.h"
#include "clipboard/history/history_fetch.h"
#include "clipboard/history/history_store.h"
#include "clipboard/recommendations/recommendation_task.h"
#include "database/autostart_setting.h"
#include "database/preference_store.h"
#include "database/runtime_settings.h"
#include "database/shared_connection.h"
#include "embeddings/embed_worker.h"
#include "embeddings/vector_cache.h"
#include "platform/local/inotify_watcher.h"
#include "platform/platform.h"
#include "services/downloads/download_scan.h"
#include "services/downloads/downloads_folder.h"
#include "services/downloads/image_import.h"
#include "services/ghost_text/program_follow_ups.h"
#include "services/journal/journal_run.h"
#include "utils/log.h"
#include "utils/rfc3339.h"
#include "utils/threads/supervised_thread.h"

namespace tavrelo::app {

namespace {

constexpr std::string_view kInitTarget = "tavrelo_lib::setup::init";
constexpr std::string_view kInputTrackingTarget = "tavrelo_lib::activity::hardware_events";
constexpr std::string_view kClipboardHistoryTarget = "tavrelo_lib::services::clipboard::history";
constexpr std::string_view kInstallationDateKey = "installation_date";

// Written once: an existing date, even one written by an older version, is never replaced; a
// failed write is tried again at the next start.
void record_installation_date() {
  const auto stored = database::read_preference(kInstallationDateKey);
  if (stored.ok() && stored->has_value()) return;
  (void)database::write_preference(kInstallationDateKey, now_rfc3339());
}

downloads::WatcherServices downloads_watcher_services() {
  downloads::WatcherServices services;
  services.watcher = std::make_shared<platform::local::InotifyWatcher>();
  services.clock = process_clock_handle();
  services.folder = downloads::downloads_dir;
  services.rescan = downloads::scan_downloads;
  services.emit = [](std::string_view event) { clipboard::emit_clipboard_event(event, nullptr); };
  // One set of imported paths for every generation: a restart offers no image twice.
  auto images = std::make_shared<downloads::DownloadedImageImport>(downloads::ImageImportServices{
      process_clock_handle(), clipboard::clipboard_history_enabled,
      [](const clipboard::NewClipboardEntry& entry) { return clipboard::add_clipboard_entry(entry).ok(); }});
  services.import_image = [images](const std::filesystem::path& path) { return images->offer(path); };
  return services;
}

}  // namespace

BackgroundServices::BackgroundServices(const std::shared_ptr<platform::Platform>& desktop)
    : desktop_(desktop),
      usage_writers_(database::recorded_database_path()),
      clipboard_monitor_(*desktop),
      typing_(desktop),
      downloads_watchers_(downloads_watcher_services()) {}

Status BackgroundServices::start() {
  start_embedding_cache_load();
  activity::connect_activity_worker(
      activity::activity_worker_start({.platform = desktop_,
                                       .clock = process_clock_handle(),
                                       .data_dir = activity::activity_data_dir,
                                       .generate_journal_for_date = journal::generate_journal_unless_running},
                                      runtime::process_runtime()));
  activity::resume_activity_runtime_on_startup();
  // Editing files of an earlier run may hold a decrypted secret.
  (void)clipboard::remove_editor_leftovers(desktop_->known_folders());
  // The copies the typing and injection paths read instead of the database, before any of
  // those paths starts.
  database::load_runtime_settings();
  // The recognition worker waits idle for the first image the monitor stores.
  clipboard_ocr_.emplace();
  TAVRELO_TRY(clipboard_monitor_.start());
  log::info(kInputTrackingTarget, "[INPUT-TRACKING] Passive input tracking active (no extra hook)");
  TAVRELO_TRY(start_cache_warmer());
  record_installation_date();
  restore_autostart_entry();
  typing_.set_follow_ups(ghost_text::program_typing_follow_ups(
      std::shared_ptr<platform::SystemInfo>(desktop_, &desktop_->system())));
  typing_.start();
  downloads_watchers_.start_first();
  recommendations_ = clipboard::recommendations::start_recommendation_task();
  embed_worker_ = embeddings::start_embed_worker();
  return {};
}

// Semantic search waits for the stored vectors; the rest of the start-up does not.
void BackgroundServices::start_embedding_cache_load() {
  embedding_cache_load_ = spawn_supervised(
      "embed-cache-init", [](const std::stop_token&) { embeddings::warm_embedding_cache(); });
}

// The clipboard menu's first page is ready before the user first opens it.
Status BackgroundServices::start_cache_warmer() {
  try {
    cache_warmer_ = std::jthread([] {
      if (auto primed = clipboard::prime_clipboard_first_page(); !primed)
        log::warn(kClipboardHistoryTarget, "[CLIPBOARD] Startup cache warm failed e=" + primed.error_text());
    });
  } catch (const std::system_error&) {
    return Error("failed to spawn thread");
  }
  return {};
}

void BackgroundServices::restore_autostart_entry() {
  // A Linux session's users put a program into their log-in start-up themselves; only the
  // simulated desktop keeps the custom of an entry made unasked.
  if (desktop_->sim() == nullptr) return;
  const database::AutostartEntry entry(desktop_->registry());
  if (auto restored = database::restore_autostart_at_startup(entry); !restored)
    log::warn(kInitTarget, "[AUTOSTART] Failed to enable auto-startup e=" + restored.error_text());
}

}  // namespace tavrelo::app
