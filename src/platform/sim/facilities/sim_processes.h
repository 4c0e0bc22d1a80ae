#pragma once

#include "platform/processes.h"
#include "platform/sim/model/desktop_core.h"

namespace tavrelo::platform::sim {

// The folder where the sim's installed programs seem to lie.
inline constexpr std::string_view kSimProgramFolder = "/sim/programs";
// The simulated system's process viewer; like every program, absent until a test installs it.
inline constexpr std::string_view kSimTaskManager = "taskmgr.exe";

// No program is installed until a test installs one (SimDesktop::install_program) or declares a
// file's content a signed program (SimDesktop::register_signed_program); a run ends at once with
// its exit code. Every start is recorded; nothing real is started.
class SimProcesses final : public Processes {
 public:
  explicit SimProcesses(DesktopCore& core) : core_(core) {}

  std::optional<std::filesystem::path> find_program(std::string_view name) override;
  Result<int> run_and_wait(const std::filesystem::path& program,
                           const std::vector<std::string>& args) override;
  Status start_detached(const std::filesystem::path& program, const std::vector<std::string>& args) override;
  std::string_view task_manager_program() const override { return kSimTaskManager; }

 private:
  // Records the start of an installed program and gives its exit code.
  Result<int> start(const std::filesystem::path& program, const std::vector<std::string>& args,
                    bool detached);

  DesktopCore& core_;
};

}  // namespace tavrelo::platform::sim
