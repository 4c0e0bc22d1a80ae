#pragma once

#include "platform/message_queue.h"
#include "platform/sim/model/desktop_core.h"

namespace tavrelo::platform::sim {

class SimMessaging final : public Messaging {
 public:
  explicit SimMessaging(DesktopCore& core) : core_(core) {}

  Result<std::unique_ptr<MessageQueue>> open_queue() override;
  bool post_thread_message(ThreadId thread, Message message) override;
  ThreadId current_thread_id() override;

 private:
  DesktopCore& core_;
};

}  // namespace tavrelo::platform::sim
