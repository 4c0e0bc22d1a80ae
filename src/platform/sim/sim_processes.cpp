#include "platform/sim/sim_processes.h"

namespace tavrelo::platform::sim {

std::optional<std::filesystem::path> SimProcesses::find_program(std::string_view name) {
  std::lock_guard guard(core_.mutex);
  if (!core_.installed_programs.contains(std::string(name))) return std::nullopt;
  return std::filesystem::path(kSimProgramFolder) / name;
}

Result<int> SimProcesses::run_and_wait(const std::filesystem::path& program,
                                       const std::vector<std::string>& args) {
  return start(program, args, false);
}

Status SimProcesses::start_detached(const std::filesystem::path& program,
                                    const std::vector<std::string>& args) {
  TAVRELO_TRY(start(program, args, true));
  return {};
}

Result<int> SimProcesses::start(const std::filesystem::path& program, const std::vector<std::string>& args,
                                bool detached) {
  std::lock_guard guard(core_.mutex);
  const auto installed = program.parent_path() == kSimProgramFolder
                             ? core_.installed_programs.find(program.filename().string())
                             : core_.installed_programs.end();
  if (installed == core_.installed_programs.end())
    return Error("Failed to start " + program.string() + ": No such file or directory");
  core_.process_launches.push_back({program.string(), args, detached});
  return installed->second;
}

}  // namespace tavrelo::platform::sim
