#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/input_hooks.h"
#include "platform/queues/queue_state.h"
#include "utils/clock.h"

namespace tavrelo::platform::x11 {

struct HookEntry {
  HookHandle handle = 0;
  HookKind kind = HookKind::keyboard;
  std::shared_ptr<QueueState> queue;
  KeyboardHookProc keyboard;
  MouseHookProc mouse;
};

// The queues of the program's threads and the hooks installed on them, shared by the messaging
// and the hooks. Nothing calls out (hook procedures) while holding `mutex`.
struct InputCore {
  explicit InputCore(std::shared_ptr<Clock> clock) : clock(std::move(clock)) {}

  const std::shared_ptr<Clock> clock;
  std::mutex mutex;
  std::map<ThreadId, std::shared_ptr<QueueState>> queues;
  std::vector<HookEntry> hooks;  // in installation order
  HookHandle next_hook = 1;
  Clock::Duration hook_timeout = std::chrono::milliseconds(1000);
};

}  // namespace tavrelo::platform::x11
