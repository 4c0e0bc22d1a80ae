#include "host/bridge/event_hub.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/queued_events.h"

namespace tavrelo::host {
namespace {

using std::chrono::milliseconds;

using tests::drain;

TEST(EventHub, EmitToReachesOnlyThatWindowAndEmitAllReachesEveryWindow) {
  EventHub hub;
  auto menu = hub.subscribe("magic-menu");
  auto main = hub.subscribe("main");

  hub.emit_to("magic-menu", "search-mode-activated", nullptr);
  hub.emit_all("clipboard-updated", Json{{"id", 7}});

  EXPECT_EQ(drain(*menu), (std::vector<PageEvent>{{"search-mode-activated", nullptr},
                                                  {"clipboard-updated", Json{{"id", 7}}}}));
  EXPECT_EQ(drain(*main), (std::vector<PageEvent>{{"clipboard-updated", Json{{"id", 7}}}}));
}

TEST(EventHub, WaitingStreamWakesOnEmit) {
  EventHub hub;
  auto stream = hub.subscribe("main");
  RealClock clock;
  std::thread emitter([&] {
    std::this_thread::sleep_for(milliseconds(20));
    hub.emit_to("main", "tasks:updated", nullptr);
  });
  auto event = stream->next(clock, std::chrono::seconds(30));
  emitter.join();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->name, "tasks:updated");
}

// A desktop window's view takes its events when woken: each wake finds the event that caused it
// queued, and a closed subscription wakes no one.
TEST(EventHub, AWokenReaderFindsTheEventQueued) {
  EventHub hub;
  auto view = hub.subscribe("tasks-menu");
  RealClock clock;
  std::vector<std::string> taken;
  view->set_waker([&] {
    while (auto event = view->next(clock, Clock::Duration::zero())) taken.push_back(event->name);
  });
  hub.emit_to("tasks-menu", "tasks:updated", nullptr);
  hub.emit_all("clipboard-updated", nullptr);
  hub.emit_to("main", "elsewhere", nullptr);
  EXPECT_EQ(taken, (std::vector<std::string>{"tasks:updated", "clipboard-updated"}));
  hub.unsubscribe(view);
  hub.emit_all("after-close", nullptr);
  EXPECT_EQ(taken.size(), 2u);
}

TEST(EventHub, ClosingALabelEndsItsStreamsAndLaterEventsAreNotQueued) {
  EventHub hub;
  auto stream = hub.subscribe("ai-chatbot");
  auto other = hub.subscribe("main");
  hub.close_label("ai-chatbot");
  hub.emit_all("x", 1);
  EXPECT_TRUE(stream->closed());
  EXPECT_TRUE(drain(*stream).empty());
  EXPECT_FALSE(other->closed());
  EXPECT_EQ(hub.subscriber_count("ai-chatbot"), 0u);
}

TEST(EventHub, OldestStreamOfALabelIsClosedBeyondTheLimit) {
  EventHub hub(16, 2);
  auto first = hub.subscribe("main");
  auto second = hub.subscribe("main");
  auto third = hub.subscribe("main");
  EXPECT_TRUE(first->closed());
  EXPECT_FALSE(second->closed());
  EXPECT_FALSE(third->closed());
  EXPECT_EQ(hub.subscriber_count("main"), 2u);
}

TEST(EventHub, SlowStreamKeepsTheNewestEventsAndCountsTheDropped) {
  EventHub hub(3);
  auto stream = hub.subscribe("main");
  for (int i = 0; i < 5; ++i) hub.emit_to("main", "n", i);
  auto events = drain(*stream);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events.front().payload, 2);
  EXPECT_EQ(events.back().payload, 4);
  EXPECT_EQ(stream->dropped(), 2u);
}

TEST(EventHub, AfterShutNewSubscriptionsStartClosed) {
  EventHub hub;
  auto before = hub.subscribe("main");
  hub.shut();
  EXPECT_TRUE(before->closed());
  EXPECT_TRUE(hub.subscribe("main")->closed());
}

}  // namespace
}  // namespace tavrelo::host
