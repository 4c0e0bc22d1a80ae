#include "clipboard/history/ocr_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace tavrelo::clipboard {
namespace {

OcrItem item(std::int64_t id) {
  return {"image-" + std::to_string(id), id};
}

TEST(OcrQueueTest, HoldsThreeItemsAndDropsFurtherOffersAtOnce) {
  OcrQueue queue;
  for (std::int64_t id = 1; id <= 5; ++id) EXPECT_EQ(queue.offer(item(id)), id <= 3) << id;
  for (std::int64_t id = 1; id <= 3; ++id) {
    const auto taken = queue.try_receive();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->entry_id, id) << "arrival order";
    EXPECT_EQ(taken->image_data, "image-" + std::to_string(id));
  }
  EXPECT_FALSE(queue.try_receive());
  EXPECT_TRUE(queue.offer(item(6))) << "room again once taken";
}

TEST(OcrQueueTest, AClosedQueueRefusesOffersAndEndsTheConsumerAfterTheRest) {
  OcrQueue queue;
  ASSERT_TRUE(queue.offer(item(1)));
  queue.close();
  EXPECT_FALSE(queue.offer(item(2)));
  EXPECT_EQ(queue.receive()->entry_id, 1);
  EXPECT_FALSE(queue.receive());
}

TEST(OcrQueueTest, AStopRequestEndsAWaitingConsumer) {
  OcrQueue queue;
  std::stop_source stop;
  std::atomic<bool> ended{false};
  std::jthread consumer([&] {
    EXPECT_FALSE(queue.receive(stop.get_token()));
    ended = true;
  });
  stop.request_stop();
  consumer.join();
  EXPECT_TRUE(ended);
}

TEST(OcrQueueTest, DrainedOnlyOnceTheConsumerFinishedWhatItTook) {
  OcrQueue queue;
  EXPECT_TRUE(queue.wait_drained(std::chrono::milliseconds(0)));
  ASSERT_TRUE(queue.offer(item(1)));
  EXPECT_FALSE(queue.wait_drained(std::chrono::milliseconds(0))) << "waiting";
  ASSERT_TRUE(queue.receive());
  EXPECT_FALSE(queue.wait_drained(std::chrono::milliseconds(0))) << "in hand";
  queue.finished();
  EXPECT_TRUE(queue.wait_drained(std::chrono::milliseconds(0)));
}

// Producers never wait and never overfill; the one consumer sees each accepted item once, in the
// order each producer offered them.
TEST(OcrQueueTest, ConcurrentProducersAndOneConsumer) {
  OcrQueue queue;
  constexpr int kProducers = 4;
  constexpr int kOffers = 2000;
  std::atomic<int> accepted{0};
  std::vector<std::int64_t> received;
  std::jthread consumer([&](std::stop_token stop) {
    while (auto taken = queue.receive(stop)) {
      received.push_back(taken->entry_id);
      queue.finished();
    }
  });
  {
    std::vector<std::jthread> producers;
    for (int p = 0; p < kProducers; ++p)
      producers.emplace_back([&, p] {
        for (int n = 0; n < kOffers; ++n)
          if (queue.offer(item(std::int64_t{p} * kOffers + n))) ++accepted;
      });
  }
  queue.close();
  consumer.join();
  EXPECT_EQ(received.size(), static_cast<std::size_t>(accepted.load()));
  std::vector<std::int64_t> last(kProducers, -1);
  for (const std::int64_t id : received) {
    const auto producer = static_cast<std::size_t>(id / kOffers);
    EXPECT_GT(id, last[producer]);
    last[producer] = id;
  }
}

}  // namespace
}  // namespace tavrelo::clipboard
