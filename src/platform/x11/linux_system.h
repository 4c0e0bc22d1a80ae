#pragma once

#include <atomic>
#include <filesystem>

#include "platform/system_info.h"

namespace tavrelo::platform::x11 {

// Memory and processes from /proc. Nothing on a plain X session keeps the machine awake on
// request, so the execution state is only remembered for the callers that ask for it back. A
// working-set trim asks the kernel to page out the private mappings of the other process
// (process_madvise with MADV_PAGEOUT), which it grants only to callers with CAP_SYS_NICE.
class LinuxSystem final : public SystemInfo {
 public:
  explicit LinuxSystem(std::filesystem::path proc_root = "/proc") : proc_root_(std::move(proc_root)) {}

  MemoryStatus memory_status() override;
  std::vector<ProcessInfo> processes() override;
  bool trim_working_set(ProcessId pid) override;
  std::uint32_t set_execution_state(std::uint32_t flags) override;
  bool raise_current_thread_priority() override;
  bool lock_memory(const void* address, std::size_t size) override;
  bool unlock_memory(const void* address, std::size_t size) override;

 private:
  std::filesystem::path proc_root_;
  std::atomic<std::uint32_t> execution_state_{0};
};

}  // namespace tavrelo::platform::x11
