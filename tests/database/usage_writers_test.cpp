#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "database/history/last_used_writer.h"
#include "database/history/usage_event_writer.h"
#include "database/history/usage_writers.h"
#include "database/shared_connection.h"
#include "storage_fixture.h"

namespace tavrelo::database::tests {
namespace {

using ::testing::ElementsAre;

UsageEvent event_number(int n) {
  const auto id = std::to_string(n);
  return {.snippet_uuid = "uuid-" + id,
          .snippet_keyword = ";k" + id,
          .snippet_name = "name " + id,
          .triggered_at = "2026-01-01T00:00:" + std::string(n < 10 ? "0" : "") + id + "+00:00",
          .snippet_char_count = n};
}

class UsageWriterTest : public StorageTest {
 protected:
  void SetUp() override { start(); }

  // Runs the usage-event writer over everything already queued, then lets it end.
  std::vector<std::pair<std::size_t, bool>> drain(UsageEventQueue& queue, std::optional<std::string> path) {
    std::vector<std::pair<std::size_t, bool>> batches;
    queue.close();
    run_usage_event_writer(queue, std::move(path),
                           [&](std::size_t rows, const Status& outcome) { batches.emplace_back(rows, outcome.ok()); });
    return batches;
  }
};

TEST_F(UsageWriterTest, QueuedEventsAreWrittenInBatchesOfAtMostFifty) {
  UsageEventQueue queue(kUsageQueueCapacity);
  for (int n = 1; n <= 60; ++n) ASSERT_TRUE(queue.try_push(event_number(n)));
  const auto batches = drain(queue, database_path().string());
  EXPECT_THAT(batches, ElementsAre(std::make_pair(50u, true), std::make_pair(10u, true)));

  EXPECT_EQ(count("SELECT COUNT(*) FROM usage_events"), 60);
  // Every row keeps its own fields, in queue order.
  EXPECT_EQ(texts("SELECT snippet_uuid || '|' || snippet_keyword || '|' || snippet_name || '|' || snippet_char_count "
                  "|| '|' || triggered_at FROM usage_events WHERE id IN (1, 51, 60) ORDER BY id"),
            (std::vector<std::string>{"uuid-1|;k1|name 1|1|2026-01-01T00:00:01+00:00",
                                      "uuid-51|;k51|name 51|51|2026-01-01T00:00:51+00:00",
                                      "uuid-60|;k60|name 60|60|2026-01-01T00:00:60+00:00"}));
}

TEST_F(UsageWriterTest, BatchStatementNumbersFiveParametersPerRow) {
  EXPECT_EQ(usage_event_insert_sql(2),
            "INSERT INTO usage_events (snippet_uuid, snippet_keyword, snippet_name, snippet_char_count, triggered_at) "
            "VALUES (?1, ?2, ?3, ?4, ?5), (?6, ?7, ?8, ?9, ?10)");
}

TEST_F(UsageWriterTest, AFailedBatchLosesOnlyItselfAndTheWriterGoesOn) {
  exec("CREATE TRIGGER refuse_poison BEFORE INSERT ON usage_events WHEN NEW.snippet_uuid = 'uuid-poison' "
       "BEGIN SELECT RAISE(ABORT, 'locked'); END");
  UsageEventQueue queue(kUsageQueueCapacity);
  std::vector<std::pair<std::size_t, bool>> batches;
  std::atomic<std::size_t> finished{0};
  std::thread writer([&] {
    run_usage_event_writer(queue, database_path().string(), [&](std::size_t rows, const Status& outcome) {
      batches.emplace_back(rows, outcome.ok());
      ++finished;
    });
  });
  // One message at a time, each waiting until the writer finished its batch.
  auto send_and_wait = [&](UsageEvent event) {
    const auto before = finished.load();
    ASSERT_TRUE(queue.try_push(std::move(event)));
    while (finished.load() == before) std::this_thread::yield();
  };
  auto poison = event_number(1);
  poison.snippet_uuid = "uuid-poison";
  send_and_wait(poison);
  send_and_wait(poison);
  send_and_wait(event_number(2));
  queue.close();
  writer.join();

  EXPECT_EQ(batches.size(), 3u);
  EXPECT_EQ(std::count_if(batches.begin(), batches.end(), [](const auto& batch) { return batch.second; }), 1);
  EXPECT_EQ(texts("SELECT snippet_uuid FROM usage_events"), std::vector<std::string>{"uuid-2"});
}

TEST_F(UsageWriterTest, WithoutADatabasePathNothingIsWritten) {
  UsageEventQueue queue(kUsageQueueCapacity);
  ASSERT_TRUE(queue.try_push(event_number(1)));
  EXPECT_TRUE(drain(queue, std::nullopt).empty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM usage_events"), 0);
}

TEST_F(UsageWriterTest, AnUnopenableDatabaseIsRetriedForEveryBatch) {
  UsageEventQueue queue(kUsageQueueCapacity);
  ASSERT_TRUE(queue.try_push(event_number(1)));
  const auto batches = drain(queue, (temp_ / "missing-folder" / "tavrelo.db").string());
  EXPECT_THAT(batches, ElementsAre(std::make_pair(1u, false)));
}

TEST_F(UsageWriterTest, LastUsedWriterUpdatesTheSnippetAndSkipsWithoutConnection) {
  LastUsedQueue queue(kUsageQueueCapacity);
  ASSERT_TRUE(queue.try_push({"snippet-ai-summarize", "2026-02-02T10:00:00+00:00"}));
  ASSERT_TRUE(queue.try_push({"no-such-snippet", "2026-02-02T10:00:00+00:00"}));
  queue.close();
  run_last_used_writer(queue);
  EXPECT_EQ(texts("SELECT last_used_at FROM snippets WHERE uuid = 'snippet-ai-summarize'"),
            std::vector<std::string>{"2026-02-02T10:00:00+00:00"});

  LastUsedQueue after_close(kUsageQueueCapacity);
  ASSERT_TRUE(after_close.try_push({"snippet-ai-summarize", "later"}));
  after_close.close();
  shared_connection().clear();
  run_last_used_writer(after_close);  // ends without a connection, writing nothing
  start();
  EXPECT_EQ(texts("SELECT last_used_at FROM snippets WHERE uuid = 'snippet-ai-summarize'"),
            std::vector<std::string>{"2026-02-02T10:00:00+00:00"});
}

TEST(UsageQueue, SendersNeverWaitAndDropWhenFull) {
  BoundedQueue<int> queue(kUsageQueueCapacity);
  int accepted = 0;
  for (int i = 0; i < 300; ++i) accepted += queue.try_push(i) ? 1 : 0;
  EXPECT_EQ(accepted, 256);
  EXPECT_EQ(queue.try_pop(), 0);  // first in, first out
  queue.close();
  EXPECT_FALSE(queue.try_push(1));
  EXPECT_EQ(queue.pop(), 1);  // what was queued before closing still arrives
}

TEST(UsageCharacterCount, CountsUnicodeScalarValues) {
  EXPECT_EQ(count_unicode_scalars("a\xC3\xA9\xF0\x9F\x98\x80"), 3);  // a, é and one emoji outside the BMP
  EXPECT_EQ(count_unicode_scalars(""), 0);
}

TEST_F(UsageWriterTest, StartedWritersReceiveSentMessagesAndDrainWhenStopped) {
  EXPECT_FALSE(send_usage_event(event_number(1)));  // no writer yet: dropped
  {
    UsageWriters writers(recorded_database_path());
    for (int n = 1; n <= 20; ++n) EXPECT_TRUE(send_usage_event(event_number(n)));
    EXPECT_TRUE(send_last_used({"snippet-ai-grammar", "2026-03-03T00:00:00+00:00"}));
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM usage_events"), 20);
  EXPECT_EQ(texts("SELECT last_used_at FROM snippets WHERE uuid = 'snippet-ai-grammar'"),
            std::vector<std::string>{"2026-03-03T00:00:00+00:00"});
  EXPECT_FALSE(send_usage_event(event_number(21)));  // the stopped writers' queues are closed
}

TEST_F(UsageWriterTest, ASecondStartClosesTheFirstStartsQueues) {
  auto first = std::make_unique<UsageWriters>(recorded_database_path());
  UsageWriters second(recorded_database_path());
  first.reset();  // stopping the replaced writers must leave the current ones reachable
  EXPECT_TRUE(send_usage_event(event_number(7)));
}

}  // namespace
}  // namespace tavrelo::database::tests
