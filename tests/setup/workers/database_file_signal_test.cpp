#include "setup/workers/database_file_signal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "platform/local/inotify_watcher.h"
#include "platform/manual_file_watcher.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

namespace tavrelo::setup {
namespace {

using namespace std::chrono_literals;

void append_to(const std::filesystem::path& path) {
  std::ofstream(path, std::ios::app) << "x";
}

TEST(DatabaseFileSignal, OnlyWritesOfTheDatabaseOrItsJournalRaiseItOnTheRealFileSystem) {
  testing::TempDir folder;
  platform::local::InotifyWatcher watcher;
  DatabaseFileSignal signal(folder / "tavrelo.db");
  ASSERT_TRUE(signal.watch(watcher));
  ASSERT_TRUE(signal.watching());

  // The number a write raises it by, once its events have all been read.
  const auto settled_after = [&](std::uint64_t before) {
    EXPECT_TRUE(testing::eventually([&] { return signal.generation() > before; }));
    std::this_thread::sleep_for(200ms);
    return signal.generation() - before;
  };
  append_to(folder / "tavrelo.db-wal");
  const std::uint64_t one_write = settled_after(0);

  for (const char* other : {"notes.txt", "tavrelo.db-shm", "tavrelo.dbx"}) append_to(folder / other);
  std::filesystem::create_directory(folder / "attachments");
  append_to(folder / "attachments" / "tavrelo.db");
  append_to(folder / "tavrelo.db");
  EXPECT_EQ(settled_after(one_write), one_write) << "only the database's own files count";
}

TEST(DatabaseFileSignal, AWatchThatLostTrackCountsAsAChange) {
  platform::ManualFileWatcher watcher;
  DatabaseFileSignal signal("/data/tavrelo.db");
  ASSERT_TRUE(signal.watch(watcher));
  watcher.deliver({platform::FileChangeKind::access, {"/data/tavrelo.db"}, {}});
  watcher.deliver({platform::FileChangeKind::modify, {"/data/tavrelo.db-journal"}, {}});
  EXPECT_EQ(signal.generation(), 0u);
  watcher.deliver({platform::FileChangeKind::any, {"/data"}, {}});
  EXPECT_EQ(signal.generation(), 1u);
  watcher.deliver({platform::FileChangeKind::other, {}, "read failed"});
  EXPECT_EQ(signal.generation(), 2u);
}

// The sleep of the threads that look for changes made elsewhere, on a clock the test moves.
class SleepUntilChange : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(signal_.watch(watcher_)); }

  // Starts the sleep on another thread, from the generation `seen`.
  void start(DatabaseFileSignal* signal, std::uint64_t seen) {
    sleeper_ = std::jthread([this, signal, seen](std::stop_token stop) mutable {
      going_on_ = sleep_until_database_change(signal, clock_, stop, seen, 500ms, 60s);
      woke_ = true;
    });
    ASSERT_TRUE(testing::eventually([&] { return clock_.waiting() > 0; }));
  }
  void change_journal() {
    watcher_.deliver({platform::FileChangeKind::modify, {"/data/tavrelo.db-wal"}, {}});
  }
  // Moves the clock on and gives the sleeper a moment to wake if it is going to.
  void advance(Clock::Duration by) {
    clock_.advance(by);
    std::this_thread::sleep_for(50ms);
  }

  ManualClock clock_;
  platform::ManualFileWatcher watcher_;
  DatabaseFileSignal signal_{"/data/tavrelo.db"};
  std::atomic<bool> woke_{false};
  std::atomic<bool> going_on_{false};
  std::jthread sleeper_;
};

TEST_F(SleepUntilChange, WithAWatchItSleepsPastTheShortestWaitUntilTheFilesChange) {
  start(&signal_, signal_.generation());
  advance(500ms);
  advance(30s);
  EXPECT_FALSE(woke_) << "nothing was written";
  change_journal();
  ASSERT_TRUE(testing::eventually([&] { return woke_.load(); }));
  EXPECT_TRUE(going_on_);
}

TEST_F(SleepUntilChange, AChangeSinceTheLastLookEndsItAfterTheShortestWait) {
  const std::uint64_t seen = signal_.generation();
  change_journal();  // during the caller's look
  start(&signal_, seen);
  EXPECT_FALSE(woke_) << "a look at most twice a second";
  advance(500ms);
  ASSERT_TRUE(testing::eventually([&] { return woke_.load(); }));
}

TEST_F(SleepUntilChange, ItEndsAtTheLatestWithoutAChangeAndAtOnceOnAStop) {
  start(&signal_, signal_.generation());
  advance(500ms);
  advance(59500ms);
  ASSERT_TRUE(testing::eventually([&] { return woke_.load(); }));
  EXPECT_TRUE(going_on_);
  sleeper_.join();

  woke_ = false;
  start(&signal_, signal_.generation());
  advance(500ms);
  sleeper_.request_stop();
  ASSERT_TRUE(testing::eventually([&] { return woke_.load(); }));
  EXPECT_FALSE(going_on_);
}

TEST_F(SleepUntilChange, WithoutAWatchItIsThePlainPoll) {
  DatabaseFileSignal unwatched("/data/tavrelo.db");
  for (DatabaseFileSignal* signal : {static_cast<DatabaseFileSignal*>(nullptr), &unwatched}) {
    woke_ = false;
    start(signal, 0);
    advance(500ms);
    ASSERT_TRUE(testing::eventually([&] { return woke_.load(); }));
    EXPECT_TRUE(going_on_);
    sleeper_.join();
  }
}

}  // namespace
}  // namespace tavrelo::setup
