#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "commands/windows/downloads_commands.h"
#include "platform/manual_file_watcher.h"
#include "services/downloads/download_scan.h"
#include "services/downloads/downloads_cache.h"
#include "services/downloads/downloads_watcher.h"

// The downloads list: walking a large folder, searching the cached list through the command, and
// a burst of folder changes up to the pages' "downloads-updated".
namespace tavrelo::downloads {
namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 500;
constexpr int kFilesPerFolder = 40;

// 20,000 files in 500 folders with distinct write times, made once per process.
const fs::path& large_folder() {
  static const fs::path folder = [] {
    const fs::path root =
        fs::temp_directory_path() / ("tavrelo-downloads-bench-" + std::to_string(::getpid()));
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
    int n = 0;
    for (int f = 0; f < kFolders; ++f) {
      const fs::path folder_path = root / ("folder" + std::to_string(f));
      fs::create_directories(folder_path);
      for (int i = 0; i < kFilesPerFolder; ++i, ++n) {
        const fs::path file = folder_path / ("file" + std::to_string(i) + (i % 4 == 0 ? ".png" : ".pdf"));
        std::ofstream(file) << n;
        fs::last_write_time(file, base + std::chrono::seconds(n * 7 % 20011));
      }
    }
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(fs::temp_directory_path() / ("tavrelo-downloads-bench-" + std::to_string(::getpid())),
                     ignored);
    });
    return root;
  }();
  return folder;
}

void BM_ScanTwentyThousandFilesInFiveHundredFolders(benchmark::State& state) {
  const fs::path& folder = large_folder();
  (void)scan_folder(folder, '/');  // warm: the folder's entries are in the system's caches
  for (auto _ : state) {
    auto files = scan_folder(folder, '/');
    if (!files || files->size() != kMaxListedDownloads)
      state.SkipWithError("the walk did not keep 1,000 files");
    benchmark::DoNotOptimize(files);
  }
}
BENCHMARK(BM_ScanTwentyThousandFilesInFiveHundredFolders)->Unit(benchmark::kMillisecond);

// The page's search: the command over 1,000 cached records, 100 at most in the answer.
void BM_FetchDownloadsSearchOverTheCachedThousand(benchmark::State& state) {
  auto files = scan_folder(large_folder(), '/');
  downloads_cache().replace(std::move(files).value());
  commands::CommandRegistry registry;
  commands::register_downloads_commands(registry);
  const commands::Handler& fetch = registry.find("fetch_downloads")->handler;
  const commands::CommandCall call{
      "downloads-menu",
      commands::Args("fetch_downloads",
                     Json{{"search", "FILE1"}, {"offset", 0}, {"limit", 100}, {"forceRefresh", false}})};
  for (auto _ : state) {
    auto result = fetch(call);
    if (!result) state.SkipWithError(result.error_text().c_str());
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_FetchDownloadsSearchOverTheCachedThousand)->Unit(benchmark::kMicrosecond);

// 1,000 change events at once; the time reported runs from the end of the quiet gap after the last
// one to "downloads-updated", the walk of the 20,000 files included.
void BM_BurstOfAThousandChangesToDownloadsUpdated(benchmark::State& state) {
  const fs::path& folder = large_folder();
  auto source = std::make_shared<platform::ManualFileWatcher>();
  std::mutex mutex;
  std::condition_variable updated;
  int updates = 0;
  int rescans = 0;
  Clock::SteadyTime updated_at{};
  WatcherServices services;
  services.watcher = source;
  services.clock = std::make_shared<RealClock>();
  services.folder = [&folder] { return std::optional<fs::path>(folder); };
  services.rescan = [&] {
    auto files = scan_folder(folder, '/');
    if (!files) return Status(files.error());
    downloads_cache().replace(std::move(files).value());
    std::lock_guard lock(mutex);
    ++rescans;
    return Status{};
  };
  services.emit = [&](std::string_view) {
    std::lock_guard lock(mutex);
    updated_at = std::chrono::steady_clock::now();
    ++updates;
    updated.notify_all();
  };
  downloads_watcher_generation() = 1;
  DownloadsWatcher watcher(services, 1);
  while (source->live_watches() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  for (auto _ : state) {
    int before = 0;
    {
      std::lock_guard lock(mutex);
      before = updates;
      rescans = 0;
    }
    Clock::SteadyTime last_change{};
    for (int i = 0; i < 1000; ++i) {
      source->deliver({platform::FileChangeKind::modify, {folder / "folder0" / "file1.pdf"}, {}});
      last_change = std::chrono::steady_clock::now();
    }
    std::unique_lock lock(mutex);
    updated.wait(lock, [&] { return updates > before; });
    const auto after_gap = updated_at - (last_change + kBatchGap);
    state.SetIterationTime(std::chrono::duration<double>(after_gap).count());
    state.counters["rescans"] = rescans;
  }
}
BENCHMARK(BM_BurstOfAThousandChangesToDownloadsUpdated)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::downloads
