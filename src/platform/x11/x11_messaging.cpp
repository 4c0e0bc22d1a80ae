#include "platform/x11/x11_messaging.h"

#include <algorithm>

#include "platform/queues/thread_ids.h"

namespace tavrelo::platform::x11 {

X11MessageQueue::X11MessageQueue(InputCore& core, std::shared_ptr<QueueState> state)
    : core_(core), state_(std::move(state)) {}

X11MessageQueue::~X11MessageQueue() {
  {
    std::lock_guard guard(core_.mutex);
    std::erase_if(core_.hooks, [&](const HookEntry& hook) { return hook.queue == state_; });
    const auto found = core_.queues.find(state_->thread());
    if (found != core_.queues.end() && found->second == state_) core_.queues.erase(found);
  }
  state_->close();
}

Result<std::unique_ptr<MessageQueue>> X11Messaging::open_queue() {
  const ThreadId thread = platform::current_thread_id();
  std::lock_guard guard(core_.mutex);
  if (core_.queues.contains(thread)) return Error("This thread already has a message queue");
  auto state = std::make_shared<QueueState>(thread, core_.clock);
  core_.queues.emplace(thread, state);
  return std::unique_ptr<MessageQueue>(std::make_unique<X11MessageQueue>(core_, std::move(state)));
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
