#include "platform/sim/facilities/sim_session.h"

namespace tavrelo::platform::sim {

Status SimSessionEvents::register_queue(MessageQueue& queue) {
  std::lock_guard guard(core_.mutex);
  if (core_.failures.session_registrations > 0) {
    --core_.failures.session_registrations;
    return Error("The service is not available. (os error 1722)");
  }
  if (!core_.queues.contains(queue.thread_id()))
    return Error("The thread has no message queue. (os error 1444)");
  core_.session_listeners.insert(queue.thread_id());
  return {};
}

bool SimSessionEvents::unregister_queue(MessageQueue& queue) {
  std::lock_guard guard(core_.mutex);
  return core_.session_listeners.erase(queue.thread_id()) > 0;
}

}  // namespace tavrelo::platform::sim
