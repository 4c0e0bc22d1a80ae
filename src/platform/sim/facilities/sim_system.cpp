#include "platform/sim/facilities/sim_system.h"

#include <algorithm>
#include <set>

namespace tavrelo::platform::sim {

namespace {
std::string last_component(const std::string& path) {
  return path.substr(path.find_last_of("\\/") + 1);
}
}  // namespace

MemoryStatus SimSystem::memory_status() {
  std::lock_guard guard(core_.mutex);
  return core_.memory;
}

std::vector<ProcessInfo> SimSystem::processes() {
  std::lock_guard guard(core_.mutex);
  std::vector<ProcessInfo> list{{core_.own_pid, last_component(core_.own_exe_path), core_.own_exe_path}};
  std::set<ProcessId> seen{core_.own_pid};
  for (const auto& [window, app] : core_.apps)
    if (seen.insert(app.info.pid).second)
      list.push_back({app.info.pid, app.setup.exe_name, app.setup.exe_path});
  for (const auto& process : core_.background_processes) list.push_back(process.info);
  return list;
}

bool SimSystem::trim_working_set(ProcessId pid) {
  std::lock_guard guard(core_.mutex);
  if (pid == core_.own_pid) return false;
  const bool is_app = std::any_of(core_.apps.begin(), core_.apps.end(),
                                  [pid](const auto& entry) { return entry.second.info.pid == pid; });
  const auto background =
      std::find_if(core_.background_processes.begin(), core_.background_processes.end(),
                   [pid](const BackgroundProcess& process) { return process.info.pid == pid; });
  const bool trimmable =
      is_app || (background != core_.background_processes.end() && !background->trim_refused);
  if (trimmable) core_.trimmed_processes.push_back(pid);
  return trimmable;
}

std::uint32_t SimSystem::set_execution_state(std::uint32_t flags) {
  std::lock_guard guard(core_.mutex);
  const std::uint32_t previous = core_.execution_state;
  // Without the continuous flag the request is a one-off reset of the idle timer.
  if ((flags & execution_state::kContinuous) != 0) core_.execution_state = flags;
  return previous;
}

}  // namespace tavrelo::platform::sim
