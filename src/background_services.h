#pragma once

#include <memory>
#include <optional>
#include <thread>

#include "clipboard/capture/clipboard_monitor.h"
#include "clipboard/history/image_text_recognition.h"
#include "database/analytics/analytics_writer.h"
#include "database/history/usage_writers.h"
#include "engine/manual_substitution.h"
#include "engine/typing_system.h"
#include "services/downloads/downloads_watcher.h"
#include "utils/result.h"

namespace tavrelo::platform {
class Platform;
}

namespace tavrelo::app {

// The program's own threads and start-up chores for one run on an initialised storage (or on
// none, when preparing it failed): the embedding-cache load, the usage and analytics writers, the
// clipboard monitor with its image text recognition, the clipboard-history cache warmer, the
// in-memory settings, the installation date, the auto-start entry, the typing system, the
// periodic recommendation analysis, the downloads folder's first watcher and the background
// embedding worker. Run and sim modes start the same set. Destroying it stops the workers and
// joins the threads.
class BackgroundServices {
 public:
  explicit BackgroundServices(const std::shared_ptr<platform::Platform>& desktop);

  // Fails only when a thread of its own cannot be created.
  Status start();

  clipboard::ClipboardMonitor& clipboard_monitor() { return clipboard_monitor_; }
  engine::TypingSystem& typing() { return typing_; }

 private:
  void start_embedding_cache_load();
  Status start_cache_warmer();
  void restore_autostart_entry();

  const std::shared_ptr<platform::Platform> desktop_;
  const database::UsageWriters usage_writers_;
  const database::AnalyticsWriter analytics_writer_;
  clipboard::ClipboardMonitor clipboard_monitor_;
  engine::TypingSystem typing_;
  // A snippet's hotkey runs through the typing system's substitution engine.
  const engine::InstalledManualSubstitution manual_substitution_{typing_};
  // Keeps the downloads list current; the settings may replace its watcher by a newer generation.
  downloads::DownloadsWatchers downloads_watchers_;
  // Last, so that they are joined before anything above goes away.
  std::optional<std::jthread> embedding_cache_load_;
  std::jthread cache_warmer_;
  std::optional<std::jthread> recommendations_;
  std::optional<std::jthread> embed_worker_;
  std::optional<clipboard::ClipboardOcrWorker> clipboard_ocr_;
};

}  // namespace tavrelo::app
