#include "keyboard/hook_resilience.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "keyboard/expansion_slots.h"
#include "keyboard/keyboard_fixture.h"

namespace tavrelo::keyboard::tests {
namespace {

using namespace std::chrono_literals;
using platform::HookKind;

class HookResilienceTest : public KeyboardFixture {
 protected:
  void start_all() {
    start();
    resilience_ = std::make_unique<HookResilience>(platform_, *listener_, clock_);
    resilience_->start();
  }
  void TearDown() override { resilience_.reset(); }

  // Moves the manual clock on in half-second steps until `done` holds (at most `limit`).
  template <typename Done>
  bool advance_until(Done done, Clock::Duration limit) {
    for (Clock::Duration passed{}; passed <= limit; passed += 500ms) {
      if (done()) return true;
      clock_->advance(500ms);
      std::this_thread::sleep_for(25ms);
    }
    return done();
  }

  std::unique_ptr<HookResilience> resilience_;
};

TEST_F(HookResilienceTest, ALostKeyboardHookIsReinstalledAfterTwoFailedChecks) {
  start_all();
  start_app("notepad.exe");
  ASSERT_TRUE(desktop_->drop_hook(HookKind::keyboard));
  desktop_->type_text("lost");
  EXPECT_EQ(buffer(), "");
  EXPECT_TRUE(advance_until([&] { return desktop_->hook_count(HookKind::keyboard) == 1; }, 40s));
  EXPECT_TRUE(advance_until([&] { return hook_globals().keyboard_hook.load() != 0; }, 5s));
  desktop_->type_text("back");
  EXPECT_EQ(buffer(), "back");
}

TEST_F(HookResilienceTest, AnUnlockRequestsRecoveryALockDoesNot) {
  start_all();
  advance_until([] { return false; }, 1s);  // the session listener is up
  desktop_->emit_session_change(platform::session_reason::kLock);
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(resilience_->recovery_in_progress());
  const auto before = hook_globals().keyboard_hook.load();
  desktop_->emit_session_change(platform::session_reason::kUnlock);
  EXPECT_TRUE(advance_until([&] { return resilience_->recovery_in_progress(); }, 2s));
  EXPECT_TRUE(advance_until(
      [&] {
        const auto hook = hook_globals().keyboard_hook.load();
        return hook != 0 && hook != before;
      },
      10s));
  EXPECT_TRUE(advance_until([&] { return !resilience_->recovery_in_progress(); }, 5s));
}

TEST_F(HookResilienceTest, TheResumeObserverHearsUnlocksAndResumesNotLocks) {
  std::atomic<int> resumed{0};
  start();
  resilience_ = std::make_unique<HookResilience>(platform_, *listener_, clock_);
  resilience_->set_resume_observer([&resumed] { ++resumed; });
  resilience_->start();
  advance_until([] { return false; }, 1s);  // the session listener is up
  desktop_->emit_session_change(platform::session_reason::kLock);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(resumed.load(), 0);
  desktop_->emit_session_change(platform::session_reason::kUnlock);
  EXPECT_TRUE(advance_until([&] { return resumed.load() == 1; }, 2s));
  desktop_->emit_power_event(platform::power_event::kResumeSuspend);
  EXPECT_TRUE(advance_until([&] { return resumed.load() == 2; }, 2s));
}

TEST_F(HookResilienceTest, TheListenerWatchdogReArmsAndRestartsOnlyWhileExpansionIsOn) {
  start_all();
  state_->listener_active->store(false);
  state_->expander_enabled->store(false);
  advance_until([] { return false; }, 20s);
  EXPECT_FALSE(state_->listener_active->load());

  state_->expander_enabled->store(true);
  EXPECT_TRUE(advance_until([&] { return state_->listener_active->load(); }, 10s));

  listener_->stop();
  ASSERT_FALSE(state_->listener_running->load());
  EXPECT_TRUE(advance_until([&] { return hook_globals().keyboard_hook.load() != 0; }, 10s));
  EXPECT_TRUE(state_->listener_running->load());
}

// An expansion waiting on the user (an input form) keeps the listener disarmed for as long as the
// form may stay open; one that outlasts that is stuck and the listener is armed again.
TEST_F(HookResilienceTest, TheListenerWatchdogLeavesAnExpansionUnderWayDisarmedUntilItIsStuck) {
  start_all();
  ExpansionSlots& slots = substitutions_in_flight();
  std::uint32_t seen = 0;
  ASSERT_TRUE(slots.try_take(seen));
  struct Released {
    ExpansionSlots& slots;
    ~Released() { slots.release(); }
  } released{slots};
  state_->listener_active->store(false);
  const auto advance = [&](Clock::Duration total) {
    for (Clock::Duration passed{}; passed < total; passed += 5s) {
      clock_->advance(5s);
      std::this_thread::sleep_for(10ms);
    }
  };
  advance(4min);
  EXPECT_FALSE(state_->listener_active->load());
  EXPECT_TRUE(advance_until([&] { return state_->listener_active->load(); }, 3min));
}

// Keys held after an expansion whose replayed key never came back are let go by the watchdog,
// and typing matches again.
TEST_F(HookResilienceTest, TheListenerWatchdogReleasesAHoldThatNoLongerMoves) {
  start_all();
  TypedBuffer& buffer = *state_->typed_buffer;
  const auto typed_ahead = buffer.claim(buffer.append("sig"));
  ASSERT_TRUE(typed_ahead.has_value());
  buffer.end_claim(" ");
  ASSERT_TRUE(buffer.begin_replay());
  ASSERT_TRUE(buffer.next_replay_step().has_value());  // sent, its report lost
  EXPECT_FALSE(buffer.next_replay_step().has_value());
  ASSERT_TRUE(buffer.holding());
  EXPECT_TRUE(advance_until([&] { return !buffer.holding(); }, 30s));
}

}  // namespace
}  // namespace tavrelo::keyboard::tests
