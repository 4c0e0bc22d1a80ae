#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "hook_thread.h"
#include "platform/sim_fixture.h"

namespace tavrelo::platform::tests {
namespace {

class HooksTest : public SimFixture {};

TEST_F(HooksTest, KeyEventsReachTheHookOnItsOwnThreadBeforeTheApplication) {
  const auto app = start_app("notepad.exe");
  std::mutex mutex;
  std::vector<KeyEvent> events;
  std::vector<std::string> app_text_at_event;
  std::thread::id hook_thread;
  HookThread hook(*platform_, {[&](const KeyEvent& event) {
                                 std::lock_guard guard(mutex);
                                 events.push_back(event);
                                 hook_thread = std::this_thread::get_id();
                                 app_text_at_event.push_back(desktop_->app_text(app.window));
                                 return HookVerdict::pass;
                               },
                               nullptr});
  ASSERT_TRUE(hook.keyboard_hook().ok());
  desktop_->type_text("A");

  std::lock_guard guard(mutex);
  EXPECT_EQ(hook_thread, hook.std_thread_id());
  ASSERT_EQ(events.size(), 4u);  // Shift down, A down, A up, Shift up
  EXPECT_EQ(events[0].vk, vk::kLeftShift);
  EXPECT_EQ(events[1].vk, vk::letter('A'));
  EXPECT_EQ(events[1].message, msg::kKeyDown);
  EXPECT_EQ(events[1].scan, 0x1E);
  EXPECT_FALSE(events[1].injected());
  EXPECT_EQ(events[2].message, msg::kKeyUp);
  EXPECT_EQ(events[2].flags & key_flag::kUp, key_flag::kUp);
  EXPECT_EQ(app_text_at_event[1], "") << "the hook sees the key before the application does";
  EXPECT_EQ(desktop_->app_text(app.window), "A");
}

TEST_F(HooksTest, InjectedRecordsCarryTheInjectedFlagAndUnicodeUnitsArriveAsPacketKeys) {
  start_app("notepad.exe");
  std::mutex mutex;
  std::vector<KeyEvent> events;
  HookThread hook(*platform_, {[&](const KeyEvent& event) {
                                 std::lock_guard guard(mutex);
                                 events.push_back(event);
                                 return HookVerdict::pass;
                               },
                               nullptr});
  const InputRecord records[] = {InputRecord::key(vk::kHome, false, true),
                                 InputRecord::unicode_unit(u'é', false)};
  platform_->injection().send_input(records);
  desktop_->settle();
  std::lock_guard guard(mutex);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[0].injected());
  EXPECT_TRUE(events[0].extended());
  EXPECT_EQ(events[1].vk, vk::kPacket);
  EXPECT_EQ(events[1].scan, u'é');
  EXPECT_TRUE(events[1].injected());
}

TEST_F(HooksTest, NewestHookRunsFirstAndASwallowStopsTheChainAndTheApplication) {
  const auto app = start_app("notepad.exe");
  std::mutex mutex;
  std::vector<std::string> order;
  auto recorder = [&](std::string name, VirtualKey swallowed) {
    return [&, name, swallowed](const KeyEvent& event) {
      if (!event.is_down()) return HookVerdict::pass;
      std::lock_guard guard(mutex);
      order.push_back(name);
      return event.vk == swallowed ? HookVerdict::swallow : HookVerdict::pass;
    };
  };
  HookThread older(*platform_, {recorder("older", 0), nullptr});
  HookThread newer(*platform_, {recorder("newer", vk::letter('B')), nullptr});
  desktop_->type_text("ab");
  EXPECT_EQ(order, (std::vector<std::string>{"newer", "older", "newer"}));
  EXPECT_EQ(desktop_->app_text(app.window), "a");
}

TEST_F(HooksTest, FailedInstallsAreReportedAndLaterInstallsSucceed) {
  desktop_->fail_hook_installs(HookKind::keyboard, 1);
  desktop_->fail_hook_installs(HookKind::mouse, 2);
  auto pass_key = [](const KeyEvent&) { return HookVerdict::pass; };
  auto pass_mouse = [](const MouseEvent&) { return HookVerdict::pass; };
  {
    HookThread failing(*platform_, {pass_key, pass_mouse});
    ASSERT_FALSE(failing.keyboard_hook().ok());
    EXPECT_EQ(failing.keyboard_hook().error_text(), "Access is denied. (os error 5)");
    EXPECT_FALSE(failing.mouse_hook().ok());
  }
  HookThread second(*platform_, {pass_key, pass_mouse});
  EXPECT_TRUE(second.keyboard_hook().ok());
  EXPECT_FALSE(second.mouse_hook().ok()) << "the second planned mouse failure";
  HookThread third(*platform_, {nullptr, pass_mouse});
  EXPECT_TRUE(third.mouse_hook().ok());
}

TEST_F(HooksTest, DroppedAndUninstalledHooksNoLongerSeeEvents) {
  start_app("notepad.exe");
  std::atomic<int> keys{0};
  std::atomic<int> clicks{0};
  HookThread hook(*platform_, {[&](const KeyEvent& event) {
                                 if (event.is_down()) ++keys;
                                 return HookVerdict::pass;
                               },
                               [&](const MouseEvent& event) {
                                 if (event.message == msg::kLeftButtonDown) ++clicks;
                                 return HookVerdict::pass;
                               }});
  const HookHandle mouse = *hook.mouse_hook();
  desktop_->click();
  EXPECT_EQ(clicks, 1);

  EXPECT_TRUE(desktop_->drop_hook(HookKind::mouse));
  EXPECT_FALSE(platform_->hooks().is_installed(mouse));
  EXPECT_TRUE(platform_->hooks().is_installed(*hook.keyboard_hook()));
  desktop_->click();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(platform_->hooks().uninstall(mouse));

  desktop_->press_key(vk::letter('Q'));
  EXPECT_EQ(keys, 1);
  EXPECT_TRUE(platform_->hooks().uninstall(*hook.keyboard_hook()));
  desktop_->press_key(vk::letter('Q'));
  EXPECT_EQ(keys, 1);
}

TEST_F(HooksTest, ClosingTheQueueRemovesItsHooks) {
  std::optional<HookThread> hook;
  hook.emplace(*platform_, HookThread::Hooks{[](const KeyEvent&) { return HookVerdict::swallow; }, nullptr});
  EXPECT_EQ(desktop_->hook_count(HookKind::keyboard), 1u);
  hook.reset();
  EXPECT_EQ(desktop_->hook_count(HookKind::keyboard), 0u);
  const auto app = start_app("notepad.exe");
  desktop_->type_text("ok");
  EXPECT_EQ(desktop_->app_text(app.window), "ok");
}

TEST_F(HooksTest, AHookThatDoesNotAnswerInTimeIsPassedOver) {
  const auto app = start_app("notepad.exe");
  desktop_->set_hook_timeout(std::chrono::milliseconds(300));
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> entered{false};
  HookThread stuck(*platform_, {[&](const KeyEvent& event) {
                                  if (event.is_down() && !entered.exchange(true)) released.wait();
                                  return HookVerdict::swallow;
                                },
                                nullptr});
  std::atomic<bool> typed{false};
  std::thread user([&] {
    desktop_->press_key(vk::letter('Z'));
    typed = true;
  });
  while (!entered) std::this_thread::yield();
  // The key's press and its release each wait out the timeout on the clock.
  while (!typed) {
    clock_->advance(std::chrono::milliseconds(300));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  user.join();
  EXPECT_EQ(desktop_->app_text(app.window), "z") << "the unanswered swallow does not count";
  release.set_value();
}

TEST_F(HooksTest, ClicksPassTheMouseHookAndCollapseTheSelection) {
  const auto app = start_app("notepad.exe");
  std::atomic<int> wheel{0};
  HookThread hook(*platform_, {nullptr, [&](const MouseEvent& event) {
                                 if (event.message == msg::kMouseWheel) wheel += event.wheel_delta;
                                 return HookVerdict::pass;
                               }});
  desktop_->type_text("text");
  desktop_->press_chord({{vk::kLeftShift}, vk::kLeft}, 2);
  EXPECT_EQ(desktop_->app_selection(app.window), "xt");
  desktop_->click();
  EXPECT_EQ(desktop_->app_selection(app.window), "");
  desktop_->scroll(-120);
  EXPECT_EQ(wheel, -120);
}

}  // namespace
}  // namespace tavrelo::platform::tests
