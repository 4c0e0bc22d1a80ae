#include "keyboard/hook_thread.h"

#include <system_error>
#include <thread>

#include "keyboard/hook_messages.h"
#include "utils/log.h"
#include "utils/threads/thread_name.h"

namespace tavrelo::keyboard {

namespace {

using namespace std::chrono_literals;
namespace execution_state = platform::execution_state;

constexpr std::string_view kHookThreadLogTarget = "tavrelo_lib::keyboard::win32_hook";
constexpr auto kIdleWait = 30s;
constexpr auto kReinstallPause = 100ms;
constexpr std::size_t kLockedCodeBytes = 16384;

// The hook procedures: the code whose pages are kept resident.
platform::HookVerdict keyboard_procedure(KeyProcessor& processor, const platform::KeyEvent& event) {
  return processor.on_key(event);
}

platform::HookVerdict mouse_procedure(KeyProcessor& processor, const platform::MouseEvent& event) {
  return processor.on_mouse(event);
}

struct InstalledHooks {
  platform::HookHandle keyboard = 0;
  platform::HookHandle mouse = 0;
};

InstalledHooks install_hooks(platform::InputHooks& hooks, platform::MessageQueue& queue,
                             const std::shared_ptr<KeyProcessor>& processor) {
  HookGlobals& globals = hook_globals();
  auto keyboard = hooks.install_keyboard_hook(
      queue, [processor](const platform::KeyEvent& event) { return keyboard_procedure(*processor, event); });
  if (!keyboard) {
    log::error(kHookThreadLogTarget, "Failed to install keyboard hook: " + keyboard.error_text());
    globals.keyboard_hook.store(0);
    return {};
  }
  globals.keyboard_hook.store(*keyboard);
  auto mouse = hooks.install_mouse_hook(
      queue, [processor](const platform::MouseEvent& event) { return mouse_procedure(*processor, event); });
  if (!mouse) {
    log::warn(kHookThreadLogTarget,
              "Failed to install mouse hook: " + mouse.error_text() + ". Mouse clicks won't clear buffer.");
    globals.mouse_hook.store(0);
    return {*keyboard, 0};
  }
  globals.mouse_hook.store(*mouse);
  return {*keyboard, *mouse};
}

void uninstall_hooks(platform::InputHooks& hooks, const InstalledHooks& installed) {
  if (installed.keyboard) hooks.uninstall(installed.keyboard);
  if (installed.mouse) hooks.uninstall(installed.mouse);
}

// Locks the procedures' code in memory so a key is never delayed by paging.
struct LockedCode {
  const void* keyboard = nullptr;
  const void* mouse = nullptr;
};

LockedCode lock_procedure_code(platform::SystemInfo& system) {
  LockedCode locked;
  const auto* keyboard_code = reinterpret_cast<const void*>(&keyboard_procedure);
  if (system.lock_memory(keyboard_code, kLockedCodeBytes)) {
    locked.keyboard = keyboard_code;
    log::info(kHookThreadLogTarget, "[HOOK-THREAD] keyboard_procedure locked in memory (16 KB)");
  } else {
    log::warn(kHookThreadLogTarget,
              "[HOOK-THREAD] Failed to lock keyboard_procedure in memory — hook may be vulnerable to paging");
  }
  const auto* mouse_code = reinterpret_cast<const void*>(&mouse_procedure);
  if (system.lock_memory(mouse_code, kLockedCodeBytes)) {
    locked.mouse = mouse_code;
    log::info(kHookThreadLogTarget, "[HOOK-THREAD] mouse_procedure locked in memory (16 KB)");
  } else {
    log::warn(kHookThreadLogTarget, "[HOOK-THREAD] Failed to lock mouse_procedure in memory — non-fatal");
  }
  return locked;
}

void run_hook_thread(const std::shared_ptr<KeyboardState>& state,
                     const std::shared_ptr<KeyProcessor>& processor, platform::Platform& platform,
                     HookThreadEnd& end) {
  HookGlobals& globals = hook_globals();
  auto finish = [&] {
    globals.hook_thread_id.store(0);
    state->listener_running->store(false);
    end.mark_ended();
  };
  auto opened = platform.messaging().open_queue();
  if (!opened) {
    log::error(
        kHookThreadLogTarget,
        "Failed to install keyboard hook. The hook thread has no message queue: " + opened.error_text());
    finish();
    return;
  }
  platform::MessageQueue& queue = **opened;
  const platform::ThreadId thread_id = queue.thread_id();
  state->hook_thread_id->set(thread_id);
  globals.hook_thread_id.store(thread_id);

  platform.system().raise_current_thread_priority();
  log::info(kHookThreadLogTarget,
            "Hook thread priority set to ABOVE_NORMAL (tid=" + std::to_string(thread_id) + ")");

  InstalledHooks hooks = install_hooks(platform.hooks(), queue, processor);
  if (!hooks.keyboard) {
    log::error(kHookThreadLogTarget,
               "Failed to install keyboard hook. No fallback listener; the watchdog starts a new thread.");
    finish();
    return;
  }
  log::info(kHookThreadLogTarget, "Input hooks installed (keyboard + mouse)");
  platform.system().set_execution_state(execution_state::kContinuous | execution_state::kSystemRequired);
  log::info(kHookThreadLogTarget, "Power management flag set — system will not sleep");
  const LockedCode locked = lock_procedure_code(platform.system());
  // A wake asked of an earlier hook thread went with its queue.
  processor->run_deferred_wake();

  for (;;) {
    if (queue.wait(kIdleWait) == platform::WaitOutcome::timed_out) {
      globals.alive_counter.fetch_add(1);
      continue;
    }
    const platform::Message message = queue.get();
    if (message.id == platform::msg::kQuit) break;
    if (message.id == kWakeTriggerWorker) {
      processor->run_deferred_wake();
    } else if (message.id == kHookHeartbeat) {
      globals.alive_counter.fetch_add(1);
    } else if (message.id == kReinstallHooks) {
      log::info(kHookThreadLogTarget, "[HOOK-THREAD] Received WM_REINSTALL_HOOKS — reinstalling hooks");
      uninstall_hooks(platform.hooks(), hooks);
      std::mutex pause_mutex;
      std::condition_variable never;
      std::unique_lock pause_lock(pause_mutex);
      process_clock().wait_for(pause_lock, never, kReinstallPause, [] { return false; });
      hooks = install_hooks(platform.hooks(), queue, processor);
      if (hooks.keyboard)
        log::info(kHookThreadLogTarget, "[HOOK-THREAD] Hooks successfully reinstalled after recovery");
      else
        log::error(kHookThreadLogTarget, "[HOOK-THREAD] Failed to reinstall keyboard hook after recovery!");
    }
  }

  uninstall_hooks(platform.hooks(), hooks);
  globals.keyboard_hook.store(0);
  globals.mouse_hook.store(0);
  log::info(kHookThreadLogTarget, "Input hooks uninstalled");
  if (locked.keyboard) platform.system().unlock_memory(locked.keyboard, kLockedCodeBytes);
  if (locked.mouse) platform.system().unlock_memory(locked.mouse, kLockedCodeBytes);
  platform.system().set_execution_state(execution_state::kContinuous);
  processor->run_deferred_wake();
  finish();
}

}  // namespace

void HookThreadEnd::mark_ended() {
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
  }
  ended_cv_.notify_all();
}

bool HookThreadEnd::wait(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return ended_cv_.wait_for(lock, timeout, [this] { return ended_; });
}

std::shared_ptr<HookThreadEnd> start_hook_thread(const std::shared_ptr<KeyboardState>& state,
                                                 std::shared_ptr<KeyProcessor> processor,
                                                 std::shared_ptr<platform::Platform> platform) {
  auto end = std::make_shared<HookThreadEnd>();
  try {
    std::thread([state, processor = std::move(processor), platform = std::move(platform), end] {
      name_current_thread("tavrelo-hook-thread");
      run_hook_thread(state, processor, *platform, *end);
    }).detach();
  } catch (const std::system_error& error) {
    log::error(kHookThreadLogTarget, std::string("Failed to start the hook thread: ") + error.what());
    state->listener_running->store(false);
    end->mark_ended();
  }
  return end;
}

}  // namespace tavrelo::keyboard
