#pragma once

#include "platform/session_events.h"
#include "platform/sim/model/desktop_core.h"

namespace tavrelo::platform::sim {

class SimSessionEvents final : public SessionEvents {
 public:
  explicit SimSessionEvents(DesktopCore& core) : core_(core) {}

  Status register_queue(MessageQueue& queue) override;
  bool unregister_queue(MessageQueue& queue) override;

 private:
  DesktopCore& core_;
};

}  // namespace tavrelo::platform::sim
