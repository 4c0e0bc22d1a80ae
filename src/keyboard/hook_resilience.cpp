#include "keyboard/hook_resilience.h"

#include <cstdio>

#include "keyboard/expansion_slots.h"
#include "keyboard/hook_messages.h"
#include "utils/log.h"
#include "utils/threads/quitting.h"
#include "utils/threads/thread_name.h"

namespace tavrelo::keyboard {

namespace {

using namespace std::chrono_literals;
constexpr std::string_view kHookResilienceLogTarget = "tavrelo_lib::keyboard::win32_resilience";
constexpr std::string_view kWatchdogTarget = "tavrelo::watchdog";
constexpr std::string_view kKeyboardTarget = "tavrelo_lib::keyboard";
constexpr auto kRecoveryWindow = 3s;
constexpr auto kHookWatchdogStart = 15s;
constexpr auto kHookWatchdogInterval = 5s;
constexpr auto kHeartbeatAnswer = 500ms;
constexpr auto kListenerWatchdogStart = 10s;
constexpr auto kListenerWatchdogInterval = 5s;
constexpr auto kAfterRestart = 2s;
// An expansion may wait this long on the user (the input form's session) with the listener
// disarmed; a disarm that outlasts it with expansions still counted is a stuck one.
constexpr auto kLongestExpansionWait = 5min + kListenerWatchdogInterval;

const char* flag(bool value) {
  return value ? "true" : "false";
}

std::string hex(std::uint64_t value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*llX", width, static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

HookResilience::HookResilience(std::shared_ptr<platform::Platform> platform, KeyboardListener& listener,
                               std::shared_ptr<Clock> clock)
    : platform_(std::move(platform)), listener_(listener), clock_(std::move(clock)) {}

HookResilience::~HookResilience() {
  stop();
}

void HookResilience::set_clipboard_reregistration(std::function<bool()> reregister) {
  reregister_clipboard_ = std::move(reregister);
}

void HookResilience::set_resume_observer(std::function<void()> resumed) {
  resumed_ = std::move(resumed);
}

void HookResilience::start() {
  std::lock_guard lock(mutex_);
  stopping_ = false;
  threads_.emplace_back([this] {
    name_current_thread("tavrelo-hook-restart-watchdog");
    run_listener_watchdog();
  });
  threads_.emplace_back([this] {
    name_current_thread("tavrelo-power-listener");
    run_power_listener();
  });
  threads_.emplace_back([this] {
    name_current_thread("tavrelo-hook-watchdog");
    run_hook_watchdog();
  });
}

void HookResilience::stop() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    threads.swap(threads_);
  }
  stop_cv_.notify_all();
  for (std::thread& thread : threads) {
    // The power listener waits in its message queue: it is told to quit there.
    if (const auto id = power_thread_.load())
      platform_->messaging().post_thread_message(id, platform::Message{platform::msg::kQuit, 0, 0});
    thread.join();
  }
}

bool HookResilience::sleep(Clock::Duration duration) {
  std::unique_lock lock(mutex_);
  return !clock_->wait_for(lock, stop_cv_, duration, [this] { return stopping_; });
}

void HookResilience::request_hook_recovery() {
  recovery_in_progress_.store(true);
  const platform::ThreadId hook_thread = hook_globals().hook_thread_id.load();
  if (hook_thread == 0) {
    log::warn(kHookResilienceLogTarget, "[RESILIENCE] Hook thread ID is 0 — cannot post reinstall message");
  } else if (!platform_->messaging().post_thread_message(hook_thread,
                                                         platform::Message{kReinstallHooks, 0, 0})) {
    log::error(kHookResilienceLogTarget,
               "[RESILIENCE] Failed to post WM_REINSTALL_HOOKS to hook thread: the thread has no queue");
  } else {
    log::info(kHookResilienceLogTarget, "[RESILIENCE] Posted WM_REINSTALL_HOOKS to hook thread (tid=" +
                                            std::to_string(hook_thread) + ")");
  }
  if (reregister_clipboard_ && reregister_clipboard_()) {
    log::info(kHookResilienceLogTarget, "[RESILIENCE] Posted WM_REREGISTER_CLIPBOARD to clipboard monitor");
  }
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  threads_.emplace_back([this] {
    if (!sleep(kRecoveryWindow)) return;
    recovery_in_progress_.store(false);
    log::info(kHookResilienceLogTarget, "[RESILIENCE] Recovery window closed.");
  });
}

bool HookResilience::hook_installed(platform::HookHandle hook) {
  return hook != 0 && platform_->hooks().is_installed(hook);
}

void HookResilience::run_hook_watchdog() {
  HookGlobals& globals = hook_globals();
  if (!sleep(kHookWatchdogStart)) return;
  std::uint32_t last = globals.alive_counter.load();
  int stall = 0;
  while (sleep(kHookWatchdogInterval)) {
    if (is_quitting().load()) continue;
    if (recovery_in_progress_.load()) {
      stall = 0;
      last = globals.alive_counter.load();
      continue;
    }
    const platform::ThreadId hook_thread = globals.hook_thread_id.load();
    if (hook_thread == 0) {
      log::warn(kHookResilienceLogTarget, "[WATCHDOG] Hook thread not running — cannot perform health check");
      continue;
    }
    platform_->messaging().post_thread_message(hook_thread, platform::Message{kHookHeartbeat, 0, 0});
    if (!sleep(kHeartbeatAnswer)) return;
    const std::uint32_t now = globals.alive_counter.load();
    // A hook the system removed silently keeps its handle: ask whether it is still installed.
    const bool kb_alive = hook_installed(globals.keyboard_hook.load());
    const bool advanced = now != last;
    if (kb_alive && advanced) {
      if (stall > 0)
        log::info(kHookResilienceLogTarget, "[WATCHDOG] Hook subsystem recovered (was stalled for " +
                                                std::to_string(stall) + " checks)");
      stall = 0;
    } else {
      log::warn(kHookResilienceLogTarget,
                "[WATCHDOG] Health check failed (kb_alive=" + std::string(flag(kb_alive)) +
                    ", heartbeat_advanced=" + flag(advanced) + ", stall_count=" + std::to_string(stall + 1) +
                    ")");
      if (stall >= 1) {
        log::error(kHookResilienceLogTarget, "[WATCHDOG] Hook subsystem degraded after " +
                                                 std::to_string(stall + 1) +
                                                 "+ consecutive failures. Triggering recovery.");
        request_hook_recovery();
        stall = 0;
      } else {
        stall = 1;
      }
    }
    if (hook_installed(globals.keyboard_hook.load()) && !hook_installed(globals.mouse_hook.load())) {
      log::warn(kHookResilienceLogTarget,
                "[WATCHDOG] Mouse hook dead but keyboard hook alive — requesting reinstall");
      request_hook_recovery();
    }
    last = now;
  }
}

void HookResilience::run_listener_watchdog() {
  const auto& state = listener_.state();
  if (!sleep(kListenerWatchdogStart)) return;
  std::uint64_t hold_progress = 0;
  Clock::Duration disarmed_for_expansion{};
  while (sleep(kListenerWatchdogInterval)) {
    if (is_quitting().load() || !state->expander_enabled->load()) continue;
    if (state->typed_buffer->release_stalled_hold(hold_progress)) {
      log::warn(kWatchdogTarget,
                "[WATCHDOG] Typed keys held with no expansion or replay under way. Releasing the hold.");
      listener_.replay_held();
    }
    const bool running = state->listener_running->load();
    const bool active = state->listener_active->load();
    if (running && active) {
      disarmed_for_expansion = {};
      continue;
    }
    // An expansion under way disarms the listener until it ends, waiting on the user meanwhile.
    if (running && substitutions_in_flight().in_flight() > 0 &&
        disarmed_for_expansion < kLongestExpansionWait) {
      disarmed_for_expansion += kListenerWatchdogInterval;
      continue;
    }
    disarmed_for_expansion = {};
    log::error(kWatchdogTarget,
               "[WATCHDOG] Trigger listener disarmed (running=" + std::string(flag(running)) +
                   ", active=" + flag(active) + ") while tray is active. Force re-arming.");
    if (!running) {
      listener_.restart_hooks();
      log::info(kKeyboardTarget, "[KEYBOARD] Hook thread restarted via restart_hooks()");
      if (!sleep(kAfterRestart)) return;
    }
    if (!active) state->listener_active->store(true);
    log::info(kWatchdogTarget, "[WATCHDOG] Trigger listener successfully re-armed.");
  }
}

void HookResilience::run_power_listener() {
  auto opened = platform_->messaging().open_queue();
  if (!opened) {
    log::error(kHookResilienceLogTarget,
               "[RESILIENCE] Failed to create power listener window: " + opened.error_text());
    return;
  }
  platform::MessageQueue& queue = **opened;
  if (auto registered = platform_->session_events().register_queue(queue); !registered) {
    log::warn(kHookResilienceLogTarget,
              "[RESILIENCE] WTSRegisterSessionNotification failed: " + registered.error_text() +
                  " (session events will not trigger recovery)");
  }
  power_thread_.store(queue.thread_id());
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
  }
  log::info(kHookResilienceLogTarget, "[RESILIENCE] Power & session event listener started.");
  for (;;) {
    const platform::Message message = queue.get();
    if (message.id == platform::msg::kQuit) break;
    handle_power_message(message);
  }
  platform_->session_events().unregister_queue(queue);
  power_thread_.store(0);
}

void HookResilience::handle_power_message(const platform::Message& message) {
  namespace reason = platform::session_reason;
  namespace power = platform::power_event;
  if (message.id == platform::msg::kSessionChange &&
      (message.wparam == reason::kLogon || message.wparam == reason::kUnlock)) {
    log::info(kHookResilienceLogTarget, "[RESILIENCE] Session change detected (reason=0x" +
                                            hex(message.wparam, 0) + "). Triggering recovery.");
    request_hook_recovery();
    if (resumed_) resumed_();
  } else if (message.id == platform::msg::kPowerBroadcast &&
             (message.wparam == power::kResumeCritical || message.wparam == power::kResumeSuspend ||
              message.wparam == power::kResumeAutomatic)) {
    log::info(kHookResilienceLogTarget, "[RESILIENCE] Power resume detected (PBT=0x" +
                                            hex(message.wparam, 4) + "). Triggering recovery.");
    request_hook_recovery();
    if (resumed_) resumed_();
  }
}

}  // namespace tavrelo::keyboard
