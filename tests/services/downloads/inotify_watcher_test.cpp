#include "platform/local/inotify_watcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include "services/downloads/download_scan.h"
#include "services/downloads/watcher_fixture.h"
#include "support/read_until.h"
#include "support/temp_dir.h"

namespace tavrelo::downloads {
namespace {

namespace fs = std::filesystem;
using tavrelo::testing::read_until;
using ::testing::Contains;
using ::testing::Not;

// The real file system with the real clock: the quiet gap passes by itself.
class InotifyWatcherTest : public ::testing::Test {
 protected:
  InotifyWatcherTest() { fs::create_directories(folder_); }

  WatcherServices services() {
    return record_.services(std::make_shared<platform::local::InotifyWatcher>(),
                            std::make_shared<RealClock>(), folder_, [this] {
                              auto files = scan_folder(folder_, '/');
                              if (!files) return Status(files.error());
                              std::lock_guard lock(mutex_);
                              listed_.clear();
                              for (const auto& file : *files) listed_.push_back(file.relative_path);
                              return Status{};
                            });
  }

  std::vector<std::string> listed() const {
    std::lock_guard lock(mutex_);
    return listed_;
  }

  // Touches a probe file until the watcher reacts, then lets its batches settle; the rescans
  // counted so far.
  int wait_until_watching() {
    for (int i = 0; i < 200 && record_.rescans() == 0; ++i) {
      std::ofstream(folder_ / "probe.txt") << i;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    return record_.rescans();
  }

  bool offered(const fs::path& path) const {
    const auto all = record_.offered();
    return std::find(all.begin(), all.end(), path) != all.end();
  }

  tavrelo::testing::TempDir dir_;
  const fs::path folder_ = dir_ / "Downloads";
  tests::WatcherRecord record_;
  mutable std::mutex mutex_;
  std::vector<std::string> listed_;
};

TEST_F(InotifyWatcherTest, ABrowserDownloadRenamedToItsFinalNameGivesOneRescanAndOneUpdate) {
  downloads_watcher_generation() = 11;
  DownloadsWatcher watcher(services(), 11);
  const int settled = wait_until_watching();
  ASSERT_GT(settled, 0);

  {
    std::ofstream partial(folder_ / "x.pdf.crdownload");
    partial << std::string(4096, 'x');
  }
  fs::rename(folder_ / "x.pdf.crdownload", folder_ / "x.pdf");
  ASSERT_EQ(read_until([&] { return record_.rescans(); }, settled + 1), settled + 1);
  // A further batch would have come well within this time.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(record_.rescans(), settled + 1);
  EXPECT_EQ(record_.events().size(), static_cast<std::size_t>(settled + 1));
  EXPECT_EQ(record_.events().back(), "downloads-updated");
  EXPECT_THAT(listed(), Contains("x.pdf"));
  EXPECT_THAT(listed(), Not(Contains("x.pdf.crdownload")));
  EXPECT_TRUE(offered(folder_ / "x.pdf")) << "the rename is reported under the new name";
}

TEST_F(InotifyWatcherTest, WatchesEveryFolderNewOnesTooButNoLinkedOne) {
  fs::create_directories(folder_ / "old" / "deep");
  fs::create_directories(dir_ / "outside");
  fs::create_directory_symlink(dir_ / "outside", folder_ / "linked");
  downloads_watcher_generation() = 12;
  DownloadsWatcher watcher(services(), 12);
  ASSERT_GT(wait_until_watching(), 0);

  std::ofstream(folder_ / "old" / "deep" / "a.pdf") << "a";
  EXPECT_TRUE(read_until([&] { return offered(folder_ / "old" / "deep" / "a.pdf"); }, true));

  fs::create_directories(folder_ / "fresh" / "inner");
  std::ofstream(folder_ / "fresh" / "inner" / "b.pdf") << "b";
  EXPECT_TRUE(read_until([&] { return offered(folder_ / "fresh" / "inner" / "b.pdf"); }, true));
  const int before = read_until([&] { return record_.rescans(); }, 99, std::chrono::milliseconds(600));
  std::ofstream(folder_ / "fresh" / "inner" / "c.pdf") << "c";
  EXPECT_TRUE(read_until([&] { return offered(folder_ / "fresh" / "inner" / "c.pdf"); }, true))
      << "the new folder has its own watch";

  std::ofstream(dir_ / "outside" / "secret.pdf") << "s";
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  for (const auto& path : record_.offered())
    EXPECT_EQ(path.string().find("outside"), std::string::npos) << path;
  EXPECT_FALSE(offered(folder_ / "linked" / "secret.pdf"));
  EXPECT_GT(record_.rescans(), before);
}

TEST_F(InotifyWatcherTest, AMissingFolderCannotBeWatched) {
  platform::local::InotifyWatcher watcher;
  EXPECT_FALSE(watcher.watch(dir_ / "missing", [](platform::FileChange) {}).ok());
}

// A new account's downloads folder often does not exist until the first download makes it: the
// watcher waits for it, then lists what arrived, without a restart.
TEST_F(InotifyWatcherTest, AFolderMadeAfterTheStartIsWatchedAndListedOnceItExists) {
  fs::remove_all(folder_);
  std::atomic<int> looks{0};
  WatcherServices watched = services();
  watched.folder = [&] {
    ++looks;
    return std::optional<fs::path>(folder_);
  };
  downloads_watcher_generation() = 12;
  DownloadsWatcher watcher(watched, 12);
  // A second look means the first found no folder to watch.
  ASSERT_EQ(read_until([&] { return looks.load() >= 2; }, true, std::chrono::seconds(30)), true);
  fs::create_directories(folder_);
  std::ofstream(folder_ / "first.pdf") << "17 bytes of text.";
  EXPECT_EQ(
      read_until([&] { return listed(); }, std::vector<std::string>{"first.pdf"}, std::chrono::seconds(30)),
      std::vector<std::string>{"first.pdf"});
  // The update is told once the listing is done, a moment after the test can see the list.
  EXPECT_TRUE(read_until(
      [&] {
        const auto events = record_.events();
        return std::find(events.begin(), events.end(), "downloads-updated") != events.end();
      },
      true, std::chrono::seconds(30)))
      << ::testing::PrintToString(record_.events());
}

}  // namespace
}  // namespace tavrelo::downloads
