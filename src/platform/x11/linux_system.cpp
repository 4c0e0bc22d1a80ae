#include "platform/x11/linux_system.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace tavrelo::platform::x11 {

MemoryStatus LinuxSystem::memory_status() {
  MemoryStatus status;
  std::ifstream file(proc_root_ / "meminfo");
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string key;
    std::uint64_t kib = 0;
    fields >> key >> kib;
    if (key == "MemTotal:") status.total_bytes = kib * 1024;
    if (key == "MemAvailable:") status.available_bytes = kib * 1024;
  }
  return status;
}

std::vector<ProcessInfo> LinuxSystem::processes() {
  std::vector<ProcessInfo> list;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(proc_root_, error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code unreadable;
    const auto image = std::filesystem::read_symlink(entry.path() / "exe", unreadable);
    if (unreadable) continue;  // another user's process, or a kernel thread
    list.push_back({static_cast<ProcessId>(std::stoul(name)), image.filename().string(), image.string()});
  }
  return list;
}

std::uint32_t LinuxSystem::set_execution_state(std::uint32_t flags) {
  // Without the continuous flag the request is a one-off nudge, not a new state.
  if ((flags & execution_state::kContinuous) == 0) return execution_state_.load();
  return execution_state_.exchange(flags);
}

bool LinuxSystem::raise_current_thread_priority() {
  // Only the calling thread: on Linux the nice value belongs to the thread id.
  const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
  return ::setpriority(PRIO_PROCESS, thread, -5) == 0;
}

bool LinuxSystem::lock_memory(const void* address, std::size_t size) {
  return ::mlock(address, size) == 0;
}

bool LinuxSystem::unlock_memory(const void* address, std::size_t size) {
  return ::munlock(address, size) == 0;
}

}  // namespace tavrelo::platform::x11
