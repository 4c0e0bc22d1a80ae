#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

// Memory, processes and the thread-level requests of long-running threads.
namespace tavrelo::platform {

struct MemoryStatus {
  std::uint64_t total_bytes = 0;
  std::uint64_t available_bytes = 0;
};

struct ProcessInfo {
  ProcessId pid = 0;
  std::string exe_name;  // the last component of the image path
  std::string exe_path;
  ProcessId parent_pid = 0;  // 0 when unknown or when it has none
};

namespace execution_state {
inline constexpr std::uint32_t kSystemRequired = 0x00000001;
inline constexpr std::uint32_t kDisplayRequired = 0x00000002;
inline constexpr std::uint32_t kContinuous = 0x80000000;
}  // namespace execution_state

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;

  virtual MemoryStatus memory_status() = 0;
  virtual std::vector<ProcessInfo> processes() = 0;
  // Asks the system to move another process's pages out of physical memory; false when refused
  // or when `pid` is this process, which is never trimmed.
  virtual bool trim_working_set(ProcessId pid) = 0;

  // Keeps the system awake while `kContinuous | kSystemRequired` is set; returns the previous state.
  virtual std::uint32_t set_execution_state(std::uint32_t flags) = 0;
  // Raises the calling thread above normal priority; false when refused.
  virtual bool raise_current_thread_priority() = 0;
  // Keeps a range of memory resident; false when refused.
  virtual bool lock_memory(const void* address, std::size_t size) = 0;
  virtual bool unlock_memory(const void* address, std::size_t size) = 0;
};

}  // namespace tavrelo::platform
