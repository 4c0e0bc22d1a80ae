#pragma once

#include "platform/sim/model/desktop_core.h"
#include "platform/system_info.h"

namespace tavrelo::platform::sim {

class SimSystem final : public SystemInfo {
 public:
  explicit SimSystem(DesktopCore& core) : core_(core) {}

  MemoryStatus memory_status() override;
  std::vector<ProcessInfo> processes() override;
  // Granted for every listed process but this one and the refused ones, and recorded.
  bool trim_working_set(ProcessId pid) override;
  std::uint32_t set_execution_state(std::uint32_t flags) override;
  bool raise_current_thread_priority() override { return true; }
  bool lock_memory(const void* address, std::size_t size) override { return address != nullptr && size > 0; }
  bool unlock_memory(const void* address, std::size_t size) override {
    return address != nullptr && size > 0;
  }

 private:
  DesktopCore& core_;
};

}  // namespace tavrelo::platform::sim
