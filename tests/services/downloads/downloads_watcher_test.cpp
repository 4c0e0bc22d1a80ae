#include "services/downloads/downloads_watcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "services/downloads/watcher_fixture.h"
#include "platform/manual_file_watcher.h"
#include "support/read_until.h"

namespace tavrelo::downloads {
namespace {

namespace fs = std::filesystem;
using platform::FileChange;
using platform::FileChangeKind;
using tavrelo::testing::read_until;
using ::testing::ElementsAre;

FileChange change(FileChangeKind kind, const char* path = "/d/x.pdf") {
  return {kind, {path}, {}};
}

// Advances the clock until `done` holds; each step lets the waiter see the time move.
template <typename Done>
void advance_until(ManualClock& clock, Done done, int steps = 400) {
  for (int step = 0; step < steps && !done(); ++step) {
    clock.advance(kBatchGap);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST(ChangeChannel, BatchesCloseAtFiftyChangesOrAfterTheQuietGap) {
  auto clock = std::make_shared<ManualClock>();
  ChangeChannel channel(clock);
  for (int i = 0; i < 120; ++i) channel.push(change(FileChangeKind::modify));

  EXPECT_EQ(channel.collect_batch(*channel.receive(std::nullopt)).size(), kMaxBatch);
  EXPECT_EQ(channel.collect_batch(*channel.receive(std::nullopt)).size(), kMaxBatch);
  auto last = std::async(std::launch::async,
                         [&] { return channel.collect_batch(*channel.receive(std::nullopt)).size(); });
  // The manual clock has not moved: the batch stays open.
  EXPECT_EQ(last.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  advance_until(*clock,
                [&] { return last.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; });
  EXPECT_EQ(last.get(), 20u);
}

TEST(ChangeChannel, AWakeEndsAWaitWithoutDeadline) {
  ChangeChannel channel(std::make_shared<ManualClock>());
  auto waiting = std::async(std::launch::async, [&] { return channel.receive(std::nullopt).has_value(); });
  channel.wake();
  EXPECT_FALSE(waiting.get());
  channel.push(change(FileChangeKind::create));
  EXPECT_FALSE(channel.receive(std::nullopt).has_value()) << "a woken channel gives nothing more";
}

class DownloadsWatcherTest : public ::testing::Test {
 protected:
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
  std::shared_ptr<platform::ManualFileWatcher> source_ = std::make_shared<platform::ManualFileWatcher>();
  tests::WatcherRecord record_;

  // Delivers once the watcher's watch exists.
  void deliver(const FileChange& c) {
    ASSERT_EQ(read_until([&] { return source_->live_watches(); }, std::size_t{1}), 1u);
    source_->deliver(c);
  }
};

// Batches of 50, 50 and 20; the full ones put the walk off until the burst is over.
TEST_F(DownloadsWatcherTest, ABurstGivesOneRescanAndOneUpdateAfterTheQuietGap) {
  downloads_watcher_generation() = 7;
  DownloadsWatcher watcher(record_.services(source_, clock_, "/d"), 7);
  for (int i = 0; i < 120; ++i) deliver(change(FileChangeKind::modify, ("/d/f" + std::to_string(i)).c_str()));
  // Two full batches are in; the third waits for the gap on the manual clock.
  EXPECT_EQ(read_until([&] { return record_.offered().size(); }, std::size_t{100}), 100u);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(record_.rescans(), 0) << "the burst is not over";
  advance_until(*clock_, [&] { return record_.rescans() == 1; });
  EXPECT_EQ(record_.rescans(), 1);
  EXPECT_EQ(record_.offered().size(), 120u);
  // The pages are told after the walk has ended, on the watcher's thread.
  EXPECT_EQ(read_until([&] { return record_.events().size(); }, std::size_t{1}), 1u);
  EXPECT_THAT(record_.events(), ElementsAre("downloads-updated"));
  advance_until(
      *clock_, [] { return false; }, 8);
  EXPECT_EQ(record_.rescans(), 1);
}

TEST_F(DownloadsWatcherTest, OnlyChangesOfFilesStartARescanAndFailedRescansSendNothing) {
  downloads_watcher_generation() = 3;
  bool fail = true;
  std::mutex fail_mutex;
  auto rescan = [&]() -> Status {
    std::lock_guard lock(fail_mutex);
    if (fail) return Error("Downloads directory not found");
    return {};
  };
  DownloadsWatcher watcher(record_.services(source_, clock_, "/d", rescan), 3);

  deliver(change(FileChangeKind::access));
  deliver(change(FileChangeKind::other));
  deliver({FileChangeKind::any, {}, "watch error"});
  advance_until(
      *clock_, [] { return false; }, 8);
  EXPECT_EQ(record_.rescans(), 0);
  EXPECT_TRUE(record_.offered().empty());

  deliver(change(FileChangeKind::remove, "/d/gone.pdf"));
  advance_until(*clock_, [&] { return record_.rescans() == 1; });
  EXPECT_EQ(record_.rescans(), 1);
  EXPECT_TRUE(record_.events().empty()) << "a failed rescan sends no event";

  {
    std::lock_guard lock(fail_mutex);
    fail = false;
  }
  deliver(change(FileChangeKind::any, "/d"));  // lost changes: the whole folder
  advance_until(*clock_, [&] { return record_.rescans() == 2; });
  EXPECT_EQ(read_until([&] { return record_.events().size(); }, std::size_t{1}), 1u);
  EXPECT_THAT(record_.events(), ElementsAre("downloads-updated"));
  EXPECT_THAT(record_.offered(), ElementsAre(fs::path("/d/gone.pdf"), fs::path("/d")));
}

// The old watcher must not wait for a change in its folder before it leaves.
TEST_F(DownloadsWatcherTest, ANewGenerationEndsTheWaitingWatcherAndItsWatchAtOnce) {
  downloads_watcher_generation() = 0;
  fs::path folder = "/first";
  std::mutex folder_mutex;
  WatcherServices services = record_.services(source_, clock_, "/unused");
  services.folder = [&] {
    std::lock_guard lock(folder_mutex);
    return std::optional<fs::path>(folder);
  };
  {
    DownloadsWatchers watchers(services);
    watchers.start_first();
    EXPECT_EQ(downloads_watcher_generation().load(), 1u);
    ASSERT_EQ(read_until([&] { return source_->live_watches(); }, std::size_t{1}), 1u);
    watchers.start_first();
    EXPECT_EQ(downloads_watcher_generation().load(), 1u) << "set-up starts only the first generation";

    {
      std::lock_guard lock(folder_mutex);
      folder = "/second";
    }
    start_next_downloads_watcher();
    EXPECT_EQ(downloads_watcher_generation().load(), 2u);
    ASSERT_EQ(read_until([&] { return source_->watches_created(); }, std::size_t{2}), 2u);
    EXPECT_EQ(source_->live_watches(), 1u);
    EXPECT_THAT(source_->watched_folders(), ElementsAre(fs::path("/first"), fs::path("/second")));

    source_->deliver(change(FileChangeKind::create, "/second/new.pdf"));
    advance_until(*clock_, [&] { return record_.rescans() == 1; });
    EXPECT_EQ(record_.rescans(), 1) << "only the new generation acts";
  }
  EXPECT_EQ(source_->live_watches(), 0u);
  start_next_downloads_watcher();
  EXPECT_EQ(source_->watches_created(), 2u) << "no watchers installed: nothing starts";
}

TEST_F(DownloadsWatcherTest, WithoutAFolderTheWatcherEndsWithoutWatching) {
  WatcherServices services = record_.services(source_, clock_, "/d");
  services.folder = [] { return std::optional<fs::path>(); };
  { DownloadsWatcher watcher(services, downloads_watcher_generation().load()); }
  EXPECT_EQ(source_->watches_created(), 0u);
}

}  // namespace
}  // namespace tavrelo::downloads
