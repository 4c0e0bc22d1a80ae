#include <gtest/gtest.h>

#include <thread>

#include "keyboard/hook_messages.h"
#include "keyboard/keyboard_fixture.h"
#include "support/eventually.h"

namespace tavrelo::keyboard::tests {
namespace {

using namespace std::chrono_literals;
using platform::HookKind;
using tavrelo::testing::eventually;

class HookThreadTest : public KeyboardFixture {
 protected:
  bool post(std::uint32_t message) {
    const auto id = hook_globals().hook_thread_id.load();
    return platform_->messaging().post_thread_message(id, platform::Message{message, 0, 0});
  }
};

TEST_F(HookThreadTest, AFailedKeyboardHookEndsTheThreadAtOnce) {
  desktop_->fail_hook_installs(HookKind::keyboard, 1);
  start();
  EXPECT_TRUE(eventually([&] { return !state_->listener_running->load(); }));
  EXPECT_EQ(hook_globals().hook_thread_id.load(), 0u);
  EXPECT_EQ(desktop_->hook_count(HookKind::keyboard), 0u);
}

TEST_F(HookThreadTest, WithoutAMouseHookTypingWorksButClicksKeepTheBuffer) {
  desktop_->fail_hook_installs(HookKind::mouse, 1);
  start();
  start_app("notepad.exe");
  EXPECT_EQ(hook_globals().mouse_hook.load(), 0u);
  desktop_->type_text("abc");
  desktop_->click();
  EXPECT_EQ(buffer(), "abc");
}

TEST_F(HookThreadTest, HeartbeatsAndIdleWaitsAdvanceTheAliveCounter) {
  start();
  const auto before = hook_globals().alive_counter.load();
  ASSERT_TRUE(post(kHookHeartbeat));
  EXPECT_TRUE(eventually([&] { return hook_globals().alive_counter.load() == before + 1; }));
  clock_->advance(30s);
  EXPECT_TRUE(eventually([&] { return hook_globals().alive_counter.load() >= before + 2; }));
}

TEST_F(HookThreadTest, AReinstallThatFailsLeavesTheThreadRunningUntilItIsToldToQuit) {
  start();
  start_app("notepad.exe");
  desktop_->fail_hook_installs(HookKind::keyboard, 1);
  ASSERT_TRUE(post(kReinstallHooks));
  clock_->advance(100ms);
  EXPECT_TRUE(eventually([&] { return hook_globals().keyboard_hook.load() == 0; }));
  EXPECT_TRUE(state_->listener_running->load());
  desktop_->type_text("x");
  EXPECT_EQ(buffer(), "");

  listener_->stop();
  EXPECT_FALSE(state_->listener_running->load());
  EXPECT_EQ(hook_globals().hook_thread_id.load(), 0u);
}

TEST_F(HookThreadTest, AReinstallPutsBothHooksBackAndTypingGoesOn) {
  start();
  start_app("notepad.exe");
  const auto old_hook = hook_globals().keyboard_hook.load();
  ASSERT_TRUE(post(kReinstallHooks));
  clock_->advance(100ms);
  // The keyboard hook is put back before the mouse hook: wait for both.
  EXPECT_TRUE(eventually([&] {
    const auto hook = hook_globals().keyboard_hook.load();
    return hook != 0 && hook != old_hook && desktop_->hook_count(HookKind::mouse) == 1u;
  }));
  EXPECT_EQ(desktop_->hook_count(HookKind::keyboard), 1u);
  EXPECT_EQ(desktop_->hook_count(HookKind::mouse), 1u);
  desktop_->type_text("ok");
  EXPECT_EQ(buffer(), "ok");
}

TEST_F(HookThreadTest, RestartingEndsTheOldThreadAndStartsANewOne) {
  start();
  const auto first = hook_globals().hook_thread_id.load();
  listener_->restart_hooks();
  // The new thread publishes its id as soon as its queue takes messages, before its hooks are in.
  EXPECT_TRUE(eventually([&] {
    const auto id = hook_globals().hook_thread_id.load();
    return id != 0 && id != first && hook_globals().keyboard_hook.load() != 0;
  }));
  // The old thread took its hook away: only the new one is installed.
  EXPECT_EQ(desktop_->hook_count(HookKind::keyboard), 1u);
}

}  // namespace
}  // namespace tavrelo::keyboard::tests
