#pragma once

#include "platform/message_queue.h"
#include "platform/x11/input_core.h"

namespace tavrelo::platform::x11 {

class X11Messaging final : public Messaging {
 public:
  explicit X11Messaging(InputCore& core) : core_(core) {}

  Result<std::unique_ptr<MessageQueue>> open_queue() override;
  bool post_thread_message(ThreadId thread, Message message) override;
  ThreadId current_thread_id() override;

 private:
  InputCore& core_;
};

}  // namespace tavrelo::platform::x11
