#include "platform/sim/sim_messaging.h"

#include <algorithm>

#include "platform/queues/thread_ids.h"

namespace tavrelo::platform::sim {

SimMessageQueue::SimMessageQueue(DesktopCore& core, std::shared_ptr<QueueState> state)
    : core_(core), state_(std::move(state)) {}

SimMessageQueue::~SimMessageQueue() {
  {
    std::lock_guard guard(core_.mutex);
    const ThreadId thread = state_->thread();
    std::erase_if(core_.hooks, [&](const HookEntry& hook) { return hook.queue == state_; });
    core_.clipboard.listeners.erase(thread);
    core_.session_listeners.erase(thread);
    const auto found = core_.queues.find(thread);
    if (found != core_.queues.end() && found->second == state_) core_.queues.erase(found);
  }
  state_->close();
}

Result<std::unique_ptr<MessageQueue>> SimMessaging::open_queue() {
  const ThreadId thread = platform::current_thread_id();
  std::lock_guard guard(core_.mutex);
  if (core_.queues.contains(thread)) return Error("This thread already has a message queue");
  auto state = std::make_shared<QueueState>(thread, core_.clock);
  core_.queues.emplace(thread, state);
  return std::unique_ptr<MessageQueue>(std::make_unique<SimMessageQueue>(core_, std::move(state)));
}

bool SimMessaging::post_thread_message(ThreadId thread, Message message) {
  std::lock_guard guard(core_.mutex);
  return core_.post(thread, message);
}

ThreadId SimMessaging::current_thread_id() {
  return platform::current_thread_id();
}

}  // namespace tavrelo::platform::sim
