#include "platform/x11/linux_system.h"

#include <limits.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "utils/unique_fd.h"

namespace tavrelo::platform::x11 {

namespace {

// The parent id from a /proc/<pid>/stat line: "pid (command) state ppid ...". The command may
// hold blanks and parentheses, so the fields are counted from its last closing parenthesis.
ProcessId read_parent(const std::filesystem::path& stat_file) {
  std::ifstream file(stat_file);
  std::string line;
  if (!std::getline(file, line)) return 0;
  const auto command_end = line.rfind(')');
  if (command_end == std::string::npos) return 0;
  std::istringstream fields(line.substr(command_end + 1));
  std::string state;
  long long parent = 0;
  if (!(fields >> state >> parent) || parent < 0) return 0;
  return static_cast<ProcessId>(parent);
}

// The readable private mappings of /proc/<pid>/maps, the kernel's own areas ("[vdso]" and the
// like) left out: paging those out is refused.
std::vector<iovec> private_mappings(const std::filesystem::path& maps_file) {
  std::vector<iovec> ranges;
  std::ifstream file(maps_file);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string span, permissions, offset, device, inode, name;
    fields >> span >> permissions >> offset >> device >> inode >> name;
    if (permissions.size() < 4 || permissions[0] != 'r' || permissions[3] != 'p' || name.starts_with("[v"))
      continue;
    std::uintptr_t start = 0, end = 0;
    const char* const span_end = span.data() + span.size();
    const auto [after_start, start_error] = std::from_chars(span.data(), span_end, start, 16);
    if (start_error != std::errc() || after_start == span_end || *after_start != '-') continue;
    const auto [after_end, end_error] = std::from_chars(after_start + 1, span_end, end, 16);
    if (end_error != std::errc() || after_end != span_end || end <= start) continue;
    ranges.push_back({reinterpret_cast<void*>(start), end - start});
  }
  return ranges;
}

}  // namespace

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
    list.push_back({static_cast<ProcessId>(std::stoul(name)), image.filename().string(), image.string(),
                    read_parent(entry.path() / "stat")});
  }
  return list;
}

bool LinuxSystem::trim_working_set(ProcessId pid) {
  if (pid == 0 || pid == static_cast<ProcessId>(::getpid())) return false;
  // A pidfd names the process itself, so a recycled pid cannot redirect the request.
  const UniqueFd process(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  if (process.get() < 0) return false;
  const auto ranges = private_mappings(proc_root_ / std::to_string(pid) / "maps");
  bool advised = false;
  for (std::size_t first = 0; first < ranges.size(); first += IOV_MAX) {
    const std::size_t count = std::min<std::size_t>(IOV_MAX, ranges.size() - first);
    if (::syscall(SYS_process_madvise, process.get(), ranges.data() + first, count, MADV_PAGEOUT, 0) < 0)
      return advised;
    advised = true;
  }
  return advised;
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
