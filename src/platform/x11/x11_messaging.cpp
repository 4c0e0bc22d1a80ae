#include "platform/x11/x11_messaging.h"

#include <algorithm>

#include "platform/queues/state_message_queue.h"
#include "platform/queues/thread_ids.h"

namespace tavrelo::platform::x11 {

Result<std::unique_ptr<MessageQueue>> X11Messaging::open_queue() {
  const ThreadId thread = platform::current_thread_id();
  std::lock_guard guard(core_.mutex);
  if (core_.queues.contains(thread)) return Error("This thread already has a message queue");
  auto state = std::make_shared<QueueState>(thread, core_.clock);
  core_.queues.emplace(thread, state);
  return std::unique_ptr<MessageQueue>(std::make_unique<StateMessageQueue>(
      std::move(state), [&core = core_](const std::shared_ptr<QueueState>& closed) {
        // The thread's hooks go with its queue.
        std::lock_guard guard(core.mutex);
        std::erase_if(core.hooks, [&](const HookEntry& hook) { return hook.queue == closed; });
        const auto found = core.queues.find(closed->thread());
        if (found != core.queues.end() && found->second == closed) core.queues.erase(found);
      }));
}

bool X11Messaging::post_thread_message(ThreadId thread, Message message) {
  std::shared_ptr<QueueState> queue;
  {
    std::lock_guard guard(core_.mutex);
    const auto found = core_.queues.find(thread);
    if (found == core_.queues.end()) return false;
    queue = found->second;
  }
  return queue->post(message);
}

ThreadId X11Messaging::current_thread_id() {
  return platform::current_thread_id();
}

}  // namespace tavrelo::platform::x11
