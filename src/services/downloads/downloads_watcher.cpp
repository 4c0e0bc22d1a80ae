#include "services/downloads/downloads_watcher.h"

#include <chrono>
#include <string>
#include <utility>

#include "popups/diagnostics.h"
#include "utils/log.h"

namespace tavrelo::downloads {

namespace {

constexpr std::string_view kDownloadsWatcherLogTarget = "tavrelo_lib::services::downloads_service";

std::mutex& installed_mutex() {
  static std::mutex mutex;
  return mutex;
}

DownloadsWatchers*& installed_watchers() {
  static DownloadsWatchers* watchers = nullptr;
  return watchers;
}

bool starts_rescan(platform::FileChangeKind kind) {
  return kind != platform::FileChangeKind::access && kind != platform::FileChangeKind::other;
}

}  // namespace

std::atomic<std::uint64_t>& downloads_watcher_generation() {
  static std::atomic<std::uint64_t> generation{0};
  return generation;
}

DownloadsWatcher::DownloadsWatcher(WatcherServices services, std::uint64_t generation)
    : services_(std::move(services)), generation_(generation), channel_(services_.clock) {
  thread_ = std::thread([this] { run(); });
}

DownloadsWatcher::~DownloadsWatcher() {
  channel_.wake();
  if (thread_.joinable()) thread_.join();
}

bool DownloadsWatcher::superseded() const {
  return channel_.woken() || downloads_watcher_generation().load() != generation_;
}

// A folder that does not exist yet (a new account's downloads folder is often made by the first
// download) is looked for again every kMissingFolderRetry; once it is watched, a walk brings the
// list up to date with what arrived meanwhile.
std::optional<std::unique_ptr<platform::FileWatch>> DownloadsWatcher::watch_when_there() {
  bool told = false;
  while (!superseded()) {
    const std::optional<std::filesystem::path> folder = services_.folder();
    if (!folder) {
      log::error(kDownloadsWatcherLogTarget, "Cannot start downloads watcher: downloads directory not found");
      return std::nullopt;
    }
    auto watch = services_.watcher->watch(
        *folder, [this](platform::FileChange change) { channel_.push(std::move(change)); });
    if (watch) {
      if (told) {
        pending_.rescan = true;
        pending_.since = services_.clock->steady_now();
      }
      return std::move(watch).value();
    }
    std::error_code unknown;
    if (std::filesystem::exists(*folder, unknown) || unknown) {
      log::warn(kDownloadsWatcherLogTarget,
                "Failed to create file system watcher for downloads: " + watch.error_text());
      return std::nullopt;
    }
    if (!told) log::info(kDownloadsWatcherLogTarget, "Downloads folder not there yet; waiting for it");
    told = true;
    (void)channel_.receive(services_.clock->steady_now() + kMissingFolderRetry);
  }
  return std::nullopt;
}

void DownloadsWatcher::run() {
  // Declared after the channel it fills, so that it stops before the channel goes.
  const auto watch = watch_when_there();
  if (!watch) return;
  while (true) {
    if (superseded()) {
      log::info(kDownloadsWatcherLogTarget, "Downloads watcher generation " + std::to_string(generation_) +
                                                " superseded, exiting thread");
      return;
    }
    // While a rescan is owed, the quiet gap after the last full batch ends the wait.
    std::optional<Clock::SteadyTime> deadline;
    if (pending_.rescan) deadline = services_.clock->steady_now() + kBatchGap;
    std::optional<platform::FileChange> first = channel_.receive(deadline);
    if (!first) {
      if (!channel_.woken()) rescan();
      continue;
    }
    const std::vector<platform::FileChange> batch = channel_.collect_batch(std::move(*first));
    if (superseded()) return;
    process(batch);
    if (!pending_.rescan) continue;
    // A full batch means more changes are arriving: one walk after the burst serves them all,
    // unless the burst goes on so long that the list would fall behind.
    const bool burst_goes_on =
        batch.size() == kMaxBatch && services_.clock->steady_now() - pending_.since < kLongestRescanDelay;
    if (!burst_goes_on) rescan();
  }
}

void DownloadsWatcher::process(const std::vector<platform::FileChange>& batch) {
  for (const platform::FileChange& change : batch) {
    if (change.is_error() || !starts_rescan(change.kind)) continue;
    if (services_.import_image)
      for (const auto& path : change.paths)
        pending_.imported = services_.import_image(path) || pending_.imported;
    if (!pending_.rescan) pending_.since = services_.clock->steady_now();
    pending_.rescan = true;
  }
}

void DownloadsWatcher::rescan() {
  const Pending owed = std::exchange(pending_, Pending{});
  if (!owed.rescan) return;
  const Clock::SteadyTime started = services_.clock->steady_now();
  if (Status scanned = services_.rescan(); !scanned) {
    log::error(kDownloadsWatcherLogTarget, "Failed to refresh downloads cache: " + scanned.error_text());
    return;
  }
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(services_.clock->steady_now() - started).count();
  magic_menu::write_magic_menu_diagnostic("downloads_watcher",
                                          "Watcher synced in " + std::to_string(took) + "ms");
  services_.emit(kDownloadsUpdatedEvent);
  if (owed.imported) services_.emit(kClipboardUpdatedEvent);
}

DownloadsWatchers::DownloadsWatchers(WatcherServices services) : services_(std::move(services)) {
  std::lock_guard lock(installed_mutex());
  installed_watchers() = this;
}

DownloadsWatchers::~DownloadsWatchers() {
  {
    std::lock_guard lock(installed_mutex());
    if (installed_watchers() == this) installed_watchers() = nullptr;
  }
  std::lock_guard lock(mutex_);
  current_.reset();
}

void DownloadsWatchers::start_first() {
  std::uint64_t none = 0;
  if (downloads_watcher_generation().compare_exchange_strong(none, 1)) start(1);
}

void DownloadsWatchers::start(std::uint64_t generation) {
  std::lock_guard lock(mutex_);
  current_.reset();
  current_ = std::make_unique<DownloadsWatcher>(services_, generation);
}

void start_next_downloads_watcher() {
  const std::uint64_t generation = downloads_watcher_generation().fetch_add(1) + 1;
  std::lock_guard lock(installed_mutex());
  if (DownloadsWatchers* watchers = installed_watchers()) watchers->start(generation);
}

}  // namespace tavrelo::downloads
