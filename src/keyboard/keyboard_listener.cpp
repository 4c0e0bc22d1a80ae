#include "keyboard/keyboard_listener.h"

#include <thread>

#include "keyboard/expansion_slots.h"
#include "utils/log.h"
#include "utils/threads/quitting.h"
#include "utils/threads/runtime.h"

namespace tavrelo::keyboard {

namespace {

using namespace std::chrono_literals;
constexpr std::string_view kKeyboardListenerLogTarget = "tavrelo_lib::keyboard";
constexpr auto kQuitPause = 200ms;
constexpr auto kStopWait = 2000ms;
constexpr auto kStopPoll = 50ms;

}  // namespace

KeyboardListener::KeyboardListener(std::shared_ptr<platform::Platform> platform,
                                   std::shared_ptr<KeyboardState> state, TriggerHandOff hand_off,
                                   std::function<void()> await_trigger, KeyObservers observers,
                                   const std::atomic<bool>& allow_secure_input)
    : platform_(std::move(platform)),
      state_(std::move(state)),
      hand_off_(std::move(hand_off)),
      await_trigger_(std::move(await_trigger)) {
  observers.schedule_replay = [this] {
    runtime::process_runtime().spawn([this](const runtime::AbortHandle&) { replay_held(); });
  };
  observers_ = observers;
  processor_ = std::make_shared<KeyProcessor>(state_,
                                              KeyPlatform{platform_->windows(), platform_->keyboard(),
                                                          platform_->automation(), platform_->messaging()},
                                              hand_off_, std::move(observers), allow_secure_input,
                                              focused_own_windows());
}

KeyboardListener::~KeyboardListener() {
  stop();
}

void KeyboardListener::start() {
  platform_->system().set_execution_state(platform::execution_state::kContinuous |
                                          platform::execution_state::kSystemRequired);
  {
    std::lock_guard lock(thread_mutex_);
    if (state_->listener_running->exchange(true)) return;
    start_hook_thread_locked();
  }
  // Keys typed from now on must meet the hooks: wait until they are installed or the thread gave up.
  for (auto waited = 0ms; waited < kStopWait; waited += 1ms) {
    if (hook_globals().keyboard_hook.load() != 0 || !state_->listener_running->load()) break;
    std::this_thread::sleep_for(1ms);
  }
}

void KeyboardListener::start_hook_thread_locked() {
  thread_end_ = start_hook_thread(state_, processor_, platform_);
}

void KeyboardListener::restart_hooks() {
  std::lock_guard lock(thread_mutex_);
  if (state_->listener_running->load()) {
    if (const auto id = state_->hook_thread_id->get())
      platform_->messaging().post_thread_message(*id, platform::Message{platform::msg::kQuit, 0, 0});
    if (thread_end_) thread_end_->wait(std::chrono::duration_cast<std::chrono::milliseconds>(kQuitPause));
  }
  state_->listener_running->store(false);
  state_->hook_thread_id->set(std::nullopt);
  if (!state_->listener_running->exchange(true)) start_hook_thread_locked();
}

void KeyboardListener::ensure_keyboard_listener(std::string_view retype) {
  // The expansion's own keys pass the procedures while the listener is still off.
  platform_->hooks().await_injected_keys();
  state_->listener_active->store(true);
  state_->typed_buffer->end_claim(retype);
  if (!is_quitting().load() && state_->expander_enabled->load()) {
    if (!state_->listener_running->load()) {
      log::warn(kKeyboardListenerLogTarget, "[KEYBOARD] Listener not running. Re-arming.");
      restart_hooks();
      log::info(kKeyboardListenerLogTarget, "[KEYBOARD] Hook thread restarted via restart_hooks()");
    }
    if (!state_->listener_active->load()) {
      log::warn(kKeyboardListenerLogTarget, "[KEYBOARD] Listener not active. Re-arming.");
      state_->listener_active->store(true);
    }
  }
  substitutions_in_flight().release();
  replay_held();
}

void KeyboardListener::release_hold() {
  state_->typed_buffer->end_claim({});
  replay_held();
}

void KeyboardListener::replay_held() {
  TypedBuffer& buffer = *state_->typed_buffer;
  if (!buffer.begin_replay()) return;
  const ReplaySend send = [this](const std::vector<platform::InputRecord>& records) {
    platform_->injection().send_input(records);
  };
  while (auto step = buffer.next_replay_step(send)) {
    if (step->discarded) {
      if (auto kept = typed_text_worth_keeping(*step->discarded); kept && observers_.store_typed_text)
        observers_.store_typed_text(std::move(*kept));
    }
    if (step->snapshot && hand_off_.post) {
      hand_off_.send_now(*step->snapshot);
      if (await_trigger_) await_trigger_();
    }
  }
  // After the expansion and what it typed again: the keys the desktop held follow them.
  platform_->hooks().release_keys_if([&buffer] { return !buffer.claimed_or_waiting(); });
}

void KeyboardListener::stop() {
  std::lock_guard lock(thread_mutex_);
  if (!thread_end_) return;
  // A thread that has not yet published its id is asked again until it has.
  for (auto waited = 0ms; waited < kStopWait; waited += kStopPoll) {
    if (const auto id = state_->hook_thread_id->get())
      platform_->messaging().post_thread_message(*id, platform::Message{platform::msg::kQuit, 0, 0});
    if (thread_end_->wait(kStopPoll)) break;
  }
  thread_end_.reset();
}

}  // namespace tavrelo::keyboard
