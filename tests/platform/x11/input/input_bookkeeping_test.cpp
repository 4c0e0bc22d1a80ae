#include <gtest/gtest.h>

#include <thread>

#include "platform/x11/injected_key_log.h"
#include "platform/x11/input_core.h"
#include "platform/x11/key_positions.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_messaging.h"

namespace tavrelo::platform::x11 {
namespace {

KeyEvent report(std::uint64_t marker) {
  KeyEvent event;
  event.vk = vk::kPacket;
  event.extra_info = marker;
  return event;
}

TEST(InjectedKeyLog, MatchesOnlyTheOldestKeyAndForgetsStaleOnes) {
  auto clock = std::make_shared<ManualClock>();
  InjectedKeyLog log(clock, std::chrono::seconds(2));
  log.push({SentKey{38, true, {report(1)}}, SentKey{38, false, {report(2)}}});
  // Another key, or the right key in the other direction, is someone else's.
  EXPECT_FALSE(log.match(39, true).has_value());
  EXPECT_FALSE(log.match(38, false).has_value());
  const auto down = log.match(38, true);
  ASSERT_TRUE(down.has_value());
  ASSERT_EQ(down->reports.size(), 1u);
  EXPECT_EQ(down->reports[0].extra_info, 1u);
  EXPECT_FALSE(down->users);

  // A key the recording never reported stops blocking the log once it is stale.
  clock->advance(std::chrono::seconds(3));
  log.push({SentKey{40, true, {}}});
  const auto helper = log.match(40, true);
  ASSERT_TRUE(helper.has_value());
  EXPECT_TRUE(helper->reports.empty());
  EXPECT_FALSE(log.match(38, false).has_value());
}

// The injection lets go of every modifier; the server reports only the releases of keys that were
// down, and the keys sent after them must still be recognised.
TEST(InjectedKeyLog, ReleasesTheServerDroppedDoNotHideTheKeysAfterThem) {
  auto clock = std::make_shared<ManualClock>();
  InjectedKeyLog log(clock, std::chrono::seconds(2));
  log.push({SentKey{50, false, {}}, SentKey{37, false, {}}, SentKey{55, true, {report(7)}},
            SentKey{62, true, {}}, SentKey{55, false, {report(8)}}});
  const auto pressed = log.match(55, true);
  ASSERT_TRUE(pressed.has_value());
  EXPECT_EQ(pressed->reports[0].extra_info, 7u);
  // A press is never passed over: the release after it belongs to someone else until it came.
  EXPECT_FALSE(log.match(55, false).has_value());
  EXPECT_TRUE(log.match(62, true).has_value());
  const auto released = log.match(55, false);
  ASSERT_TRUE(released.has_value());
  EXPECT_EQ(released->reports[0].extra_info, 8u);
}

// Keys held back during an expansion and given back afterwards are the user's: reported as such,
// and one the recording reports in another order holds up none of the program's own keys.
TEST(InjectedKeyLog, KeysGivenBackAreTheUsersAndHoldNothingUp) {
  auto clock = std::make_shared<ManualClock>();
  InjectedKeyLog log(clock, std::chrono::seconds(2));
  log.push({SentKey{40, true, {}, true}, SentKey{40, false, {}, true}, SentKey{55, true, {report(9)}}});
  const auto ours = log.match(55, true);
  ASSERT_TRUE(ours.has_value());
  EXPECT_FALSE(ours->users);
  EXPECT_EQ(ours->reports[0].extra_info, 9u);

  log.push({SentKey{41, true, {}, true}});
  const auto given_back = log.match(41, true);
  ASSERT_TRUE(given_back.has_value());
  EXPECT_TRUE(given_back->users);
}

// While the keyboard is held, the grab's copy of a user's key can share code, direction and
// millisecond with one of ours; a key that continues the batch the last match came from is ours.
TEST(InjectedKeyLog, TellsAKeyThatContinuesABatchAlreadyReported) {
  auto clock = std::make_shared<ManualClock>();
  InjectedKeyLog log(clock, std::chrono::seconds(2));
  log.push({SentKey{50, false, {}}, SentKey{38, true, {}}, SentKey{38, false, {}}, SentKey{65, true, {}},
            SentKey{65, false, {}}});
  log.push({SentKey{40, true, {}}});
  // The first key of a batch may come after a user's key of the same code.
  EXPECT_FALSE(log.continues_batch(38, true));
  ASSERT_TRUE(log.match(38, true).has_value());
  EXPECT_TRUE(log.continues_batch(38, false));
  EXPECT_FALSE(log.continues_batch(40, true));  // our press of 65 comes first
  EXPECT_FALSE(log.continues_batch(41, true));
  ASSERT_TRUE(log.match(38, false).has_value());
  EXPECT_TRUE(log.continues_batch(65, true));
  ASSERT_TRUE(log.match(65, true).has_value());
  ASSERT_TRUE(log.match(65, false).has_value());
  EXPECT_FALSE(log.continues_batch(40, true));  // the next batch
}

// An expansion turns the listener back on once the recording has reported the keys it typed: the
// presses count, not the releases the server may drop nor the user's keys given back.
TEST(InjectedKeyLog, AWaitForTheInjectedPressesEndsWhenTheRecordingReportedThem) {
  auto clock = std::make_shared<ManualClock>();
  InjectedKeyLog log(clock, std::chrono::seconds(2));
  EXPECT_TRUE(log.await_presses_matched(std::chrono::seconds(1)));  // nothing sent

  log.push({SentKey{50, false, {}}, SentKey{41, true, {}, true}, SentKey{38, true, {report(1)}},
            SentKey{38, false, {report(2)}}});
  std::thread recording([&] {
    while (clock->waiting() == 0) std::this_thread::yield();
    EXPECT_TRUE(log.match(38, true).has_value());
  });
  EXPECT_TRUE(log.await_presses_matched(std::chrono::seconds(1)));
  recording.join();

  // A press the recording never reports ends the wait at its bound.
  log.push({SentKey{39, true, {}}});
  std::thread bound([&] {
    while (clock->waiting() == 0) std::this_thread::yield();
    clock->advance(std::chrono::seconds(1));
  });
  EXPECT_FALSE(log.await_presses_matched(std::chrono::seconds(1)));
  bound.join();
  // Once stale it is no longer waited for.
  clock->advance(std::chrono::seconds(2));
  EXPECT_TRUE(log.await_presses_matched(std::chrono::seconds(1)));
}

TEST(KeyPositions, GiveSetOneScanCodesAndTheExtendedFlag) {
  struct Case {
    std::uint8_t keycode;
    VirtualKey vk;
    std::uint16_t scan;
    bool extended;
  };
  const Case cases[] = {
      {38, vk::letter('A'), 0x1E, false},      {10, vk::digit(1), 0x02, false},
      {36, vk::kEnter, 0x1C, false},           {104, vk::kEnter, 0x1C, true},
      {105, vk::kRightControl, 0x1D, true},    {119, vk::kDelete, 0x53, true},
      {133, vk::kLeftWin, 0x5B, true},         {50, vk::kLeftShift, 0x2A, false},
      {96, vk::function_key(12), 0x58, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.keycode));
    const auto position = position_of_keycode(test.keycode);
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(position->vk, test.vk);
    EXPECT_EQ(position->scan, test.scan);
    EXPECT_EQ(position->extended, test.extended);
  }
  EXPECT_EQ(keycode_of_position(vk::kShift), std::optional<std::uint8_t>(50));
  EXPECT_EQ(keycode_of_position(vk::kDelete), std::optional<std::uint8_t>(119));
  EXPECT_FALSE(position_of_keycode(3).has_value());
}

TEST(LayoutIds, KeepTheUsIdsAndGiveOthersStableDistinctIds) {
  EXPECT_EQ(layout_id_of("us", ""), layout::kUnitedStates);
  EXPECT_EQ(layout_id_of("us", "intl"), layout::kUnitedStatesInternational);
  EXPECT_EQ(layout_id_of("de", ""), layout_id_of("de", ""));
  EXPECT_NE(layout_id_of("de", ""), layout_id_of("fr", ""));
  EXPECT_NE(layout_id_of("us", "dvorak"), layout::kUnitedStates);
  EXPECT_EQ(spacing_accent_of(0xfe51), std::optional<char16_t>(u'\u00B4'));  // dead_acute
  EXPECT_FALSE(spacing_accent_of('a').has_value());
}

TEST(X11Messaging, PostsToOpenQueuesOnlyAndOneQueuePerThread) {
  InputCore core(std::make_shared<RealClock>());
  X11Messaging messaging(core);
  auto queue = messaging.open_queue();
  ASSERT_TRUE(queue.ok());
  EXPECT_EQ((*queue)->thread_id(), messaging.current_thread_id());
  EXPECT_EQ(messaging.open_queue().error_text(), "This thread already has a message queue");
  ThreadId other = 0;
  std::thread([&] { other = messaging.current_thread_id(); }).join();
  EXPECT_NE(other, messaging.current_thread_id());
  EXPECT_FALSE(messaging.post_thread_message(other, Message{msg::kApp, 1, 2}));
  EXPECT_TRUE(messaging.post_thread_message((*queue)->thread_id(), Message{msg::kApp, 1, 2}));
  EXPECT_EQ((*queue)->get(), (Message{msg::kApp, 1, 2}));
  const ThreadId mine = (*queue)->thread_id();
  queue = Error("closed");
  EXPECT_FALSE(messaging.post_thread_message(mine, Message{msg::kApp, 0, 0}));
}

}  // namespace
}  // namespace tavrelo::platform::x11
