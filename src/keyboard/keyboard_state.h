#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "keyboard/typed_buffer.h"
#include "platform/types.h"

// The shared typing state and the process-wide cells of the hook thread.
namespace tavrelo::keyboard {

// The id of the current hook thread, written by that thread when it starts.
class HookThreadIdCell {
 public:
  std::optional<platform::ThreadId> get() const {
    std::lock_guard lock(mutex_);
    return id_;
  }
  void set(std::optional<platform::ThreadId> id) {
    std::lock_guard lock(mutex_);
    id_ = id;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<platform::ThreadId> id_;
};

// Each piece is shared on its own, so the hook thread and each watchdog hold only what they use.
struct KeyboardState {
  std::shared_ptr<TypedBuffer> typed_buffer = std::make_shared<TypedBuffer>();
  // The user's master switch for text expansion.
  std::shared_ptr<std::atomic<bool>> expander_enabled = std::make_shared<std::atomic<bool>>(true);
  // A hook thread is meant to run: set by whoever starts one, cleared by the thread when it ends.
  std::shared_ptr<std::atomic<bool>> listener_running = std::make_shared<std::atomic<bool>>(false);
  // The listener's arm: cleared while an expansion runs, set again when it ends.
  std::shared_ptr<std::atomic<bool>> listener_active = std::make_shared<std::atomic<bool>>(true);
  std::shared_ptr<HookThreadIdCell> hook_thread_id = std::make_shared<HookThreadIdCell>();
};

// The one process-wide state, created on the first call.
std::shared_ptr<KeyboardState> keyboard_state();

// What the watchdogs read while the hook thread writes.
struct HookGlobals {
  std::atomic<platform::ThreadId> hook_thread_id{0};
  std::atomic<platform::HookHandle> keyboard_hook{0};
  std::atomic<platform::HookHandle> mouse_hook{0};
  // Advanced by every heartbeat message and every 30 s idle wait of the hook thread.
  std::atomic<std::uint32_t> alive_counter{0};
};

HookGlobals& hook_globals();

// Raised by Escape (also while the listener is disarmed); fragment injection clears it when it
// starts and stops streaming AI text once it is set.
std::atomic<bool>& ai_injection_cancel();

}  // namespace tavrelo::keyboard
