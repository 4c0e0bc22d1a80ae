#include "trigger/snippet_preparer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tavrelo::trigger {
namespace {

snippets::SnippetSummary summary(std::string keyword) {
  snippets::SnippetSummary s;
  s.uuid = keyword;
  s.keyword = std::move(keyword);
  return s;
}

// A snapshot cache stand-in: each read returns one snippet named after the generation; reads can
// be held back to catch a build in the act.
class FakeLibrary {
 public:
  SnippetSources sources() {
    return {
        [this] { return read(); }, [this] { return generation.load(); },
        [this]() -> Result<std::unordered_map<std::string, std::string>> {
          if (fail_groups) return make_error("Database not initialized");
          return std::unordered_map<std::string, std::string>{{"g1", "Group " + std::to_string(generation)}};
        }};
  }

  services::TriggerSnapshotHandle read() {
    const std::uint64_t at = generation.load();
    std::unique_lock lock(mutex_);
    ++reads_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !held_; });
    return std::make_shared<const services::TriggerSnapshot>(
        services::TriggerSnapshot{{summary("v" + std::to_string(at))}, at, true});
  }
  void hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void release() {
    std::lock_guard lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }
  void wait_for_reads(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return reads_ >= count; });
  }
  int reads() {
    std::lock_guard lock(mutex_);
    return reads_;
  }

  std::atomic<std::uint64_t> generation{0};
  std::atomic<bool> fail_groups{false};

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  int reads_ = 0;
};

std::string first_keyword(const PreparedSnippetsHandle& prepared) {
  return prepared->summaries().at(0).keyword;
}

TEST(SnippetPreparer, WithoutABuilderTheCallerPreparesAndKeepsTheSetUntilTheLibraryChanges) {
  FakeLibrary library;
  SnippetPreparer preparer(library.sources());
  const auto first = preparer.current();
  EXPECT_EQ(first_keyword(first), "v0");
  EXPECT_EQ(first->index.size(), 1u);
  EXPECT_EQ(first->group_names.at("g1"), "Group 0");
  EXPECT_EQ(preparer.current(), first);
  EXPECT_EQ(library.reads(), 1);
  library.generation = 1;
  EXPECT_EQ(first_keyword(preparer.current()), "v1");
}

// The matching thread never waits for a rebuild: the set it has keeps serving until the new
// one is in. Only before the first set exists does it wait.
TEST(SnippetPreparer, AnOutdatedSetKeepsServingWhileTheBuilderMakesTheNext) {
  FakeLibrary library;
  SnippetPreparer preparer(library.sources());
  library.hold();
  preparer.start();
  library.wait_for_reads(1);
  PreparedSnippetsHandle first;
  std::thread waiter([&] { first = preparer.current(); });
  library.release();
  waiter.join();
  EXPECT_EQ(first_keyword(first), "v0");

  library.hold();
  library.generation = 1;
  EXPECT_EQ(preparer.current(), first);  // asks for the rebuild
  library.wait_for_reads(2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(preparer.current(), first);  // the read is held back
  EXPECT_EQ(library.reads(), 2);                                     // one rebuild, however many keys asked
  library.release();
  PreparedSnippetsHandle next = first;
  while (next == first) {
    std::this_thread::yield();
    next = preparer.current();
  }
  EXPECT_EQ(first_keyword(next), "v1");
}

TEST(SnippetPreparer, ASetMadeFromAFailedReadIsMadeAgainOnTheNextRequest) {
  FakeLibrary library;
  library.fail_groups = true;
  SnippetPreparer preparer(library.sources());
  const auto failed = preparer.current();
  EXPECT_FALSE(failed->complete);
  EXPECT_TRUE(failed->group_names.empty());
  library.fail_groups = false;
  const auto again = preparer.current();
  EXPECT_TRUE(again->complete);
  EXPECT_EQ(again->group_names.at("g1"), "Group 0");
}

TEST(SnippetPreparer, AFailedSnapshotReadIsNeverComplete) {
  const PreparedSnippets prepared(
      std::make_shared<const services::TriggerSnapshot>(services::TriggerSnapshot{{}, 0, false}));
  EXPECT_FALSE(prepared.complete);
  EXPECT_TRUE(PreparedSnippets(nullptr).summaries().empty());
}

}  // namespace
}  // namespace tavrelo::trigger
