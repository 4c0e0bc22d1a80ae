#include "platform/sim/facilities/sim_processes.h"

#include "utils/sha256.h"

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
  const bool installed_folder = program.parent_path() == kSimProgramFolder;
  // A real file runs when a test declared its content a signed program.
  const auto digest = installed_folder ? Result<std::string>(Error("")) : sha256_file_hex(program);
  std::lock_guard guard(core_.mutex);
  std::optional<int> exit_code;
  if (installed_folder) {
    if (auto found = core_.installed_programs.find(program.filename().string());
        found != core_.installed_programs.end())
      exit_code = found->second;
  } else if (digest.ok()) {
    if (auto found = core_.signed_programs.find(digest.value()); found != core_.signed_programs.end())
      exit_code = found->second.exit_code;
  }
  if (!exit_code) return Error("Failed to start " + program.string() + ": No such file or directory");
  core_.process_launches.push_back({program.string(), args, detached});
  return *exit_code;
}

}  // namespace tavrelo::platform::sim
