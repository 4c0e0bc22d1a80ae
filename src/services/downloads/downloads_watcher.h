#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/file_watch.h"
#include "services/downloads/change_channel.h"
#include "utils/clock.h"
#include "utils/result.h"

// A thread that keeps the downloads list current: after each burst of changes in the folder it
// walks the folder again and tells the pages. Changes come in batches (a quiet gap or 50 changes
// end one); a full batch puts the walk off until the burst is over, for at most a second. Each watcher has a
// generation; once a newer one exists the older leaves at its next check, or at once when woken.
namespace tavrelo::downloads {

inline constexpr std::string_view kDownloadsUpdatedEvent = "downloads-updated";
inline constexpr std::string_view kClipboardUpdatedEvent = "clipboard-updated";
// How often a watcher whose folder does not exist yet looks for it again.
inline constexpr Clock::Duration kMissingFolderRetry = std::chrono::seconds(2);
// The longest a rescan waits while full batches keep arriving.
inline constexpr Clock::Duration kLongestRescanDelay = std::chrono::seconds(1);

struct WatcherServices {
  std::shared_ptr<platform::FileWatcher> watcher;
  std::shared_ptr<Clock> clock;
  // The folder to watch; none: the watcher ends at once.
  std::function<std::optional<std::filesystem::path>()> folder;
  // Walks the folder into the shared list.
  std::function<Status()> rescan;
  // An event to every window (null payload).
  std::function<void(std::string_view event)> emit;
  // Offers a changed path to the clipboard history; true when an entry was added. May be empty.
  std::function<bool(const std::filesystem::path& path)> import_image;
};

// The generation of the newest watcher; 0 before the first.
std::atomic<std::uint64_t>& downloads_watcher_generation();

class DownloadsWatcher {
 public:
  DownloadsWatcher(WatcherServices services, std::uint64_t generation);
  // Wakes the thread and waits for it; its watch is gone when this returns.
  ~DownloadsWatcher();
  DownloadsWatcher(const DownloadsWatcher&) = delete;
  DownloadsWatcher& operator=(const DownloadsWatcher&) = delete;

  std::uint64_t generation() const { return generation_; }

 private:
  void run();
  // The watch of the folder, waiting for the folder to appear; none when it cannot be watched or
  // the watcher was superseded meanwhile.
  std::optional<std::unique_ptr<platform::FileWatch>> watch_when_there();
  bool superseded() const;
  // Offers the batch's paths for import and notes whether it owes a rescan.
  void process(const std::vector<platform::FileChange>& batch);
  // The owed rescan, then "downloads-updated" (and "clipboard-updated" after an import).
  void rescan();

  // What the changes since the last rescan call for; used by the thread alone.
  struct Pending {
    bool rescan = false;
    bool imported = false;
    Clock::SteadyTime since{};
  };

  WatcherServices services_;
  const std::uint64_t generation_;
  ChangeChannel channel_;
  Pending pending_;
  std::thread thread_;
};

// The process's watcher: one at a time, each new generation replacing the one before. While it
// lives, `start_next_downloads_watcher` reaches it.
class DownloadsWatchers {
 public:
  explicit DownloadsWatchers(WatcherServices services);
  ~DownloadsWatchers();
  DownloadsWatchers(const DownloadsWatchers&) = delete;
  DownloadsWatchers& operator=(const DownloadsWatchers&) = delete;

  // Generation 1, when no watcher of this process has started yet.
  void start_first();
  // Replaces the running watcher (woken and joined) with one of `generation`.
  void start(std::uint64_t generation);

 private:
  WatcherServices services_;
  std::mutex mutex_;
  std::unique_ptr<DownloadsWatcher> current_;
};

// Adds a generation and starts its watcher through the installed watchers (none installed: only
// the generation moves on).
void start_next_downloads_watcher();

}  // namespace tavrelo::downloads
