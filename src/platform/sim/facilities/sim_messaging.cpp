#include "platform/sim/facilities/sim_messaging.h"

#include <algorithm>

#include "platform/queues/state_message_queue.h"
#include "platform/queues/thread_ids.h"

namespace tavrelo::platform::sim {

Result<std::unique_ptr<MessageQueue>> SimMessaging::open_queue() {
  const ThreadId thread = platform::current_thread_id();
  std::lock_guard guard(core_.mutex);
  if (core_.queues.contains(thread)) return Error("This thread already has a message queue");
  auto state = std::make_shared<QueueState>(thread, core_.clock);
  core_.queues.emplace(thread, state);
  return std::unique_ptr<MessageQueue>(std::make_unique<StateMessageQueue>(
      std::move(state), [&core = core_](const std::shared_ptr<QueueState>& closed) {
        // The thread's hooks and listener registrations go with its queue.
        std::lock_guard guard(core.mutex);
        const ThreadId thread = closed->thread();
        std::erase_if(core.hooks, [&](const HookEntry& hook) { return hook.queue == closed; });
        core.clipboard.listeners.erase(thread);
        core.session_listeners.erase(thread);
        const auto found = core.queues.find(thread);
        if (found != core.queues.end() && found->second == closed) core.queues.erase(found);
      }));
}

bool SimMessaging::post_thread_message(ThreadId thread, Message message) {
  std::lock_guard guard(core_.mutex);
  return core_.post(thread, message);
}

ThreadId SimMessaging::current_thread_id() {
  return platform::current_thread_id();
}

}  // namespace tavrelo::platform::sim
