#pragma once

#include <optional>
#include <string>

#include "platform/processes.h"

namespace tavrelo::platform::local {

// Programs found in the folders of PATH (absolute entries only) and started with posix_spawn;
// standard streams are inherited.
class PosixProcesses final : public Processes {
 public:
  // `search_path` replaces PATH, for tests; none reads PATH at each look-up.
  explicit PosixProcesses(std::optional<std::string> search_path = std::nullopt)
      : search_path_(std::move(search_path)) {}

  std::optional<std::filesystem::path> find_program(std::string_view name) override;
  Result<int> run_and_wait(const std::filesystem::path& program,
                           const std::vector<std::string>& args) override;
  // In a session of its own, so that it outlives the program and its terminal.
  Status start_detached(const std::filesystem::path& program, const std::vector<std::string>& args) override;
  std::string_view task_manager_program() const override { return kTaskManagerProgram; }

  // The process viewer of the common Linux desktops.
  static constexpr std::string_view kTaskManagerProgram = "gnome-system-monitor";

 private:
  std::optional<std::string> search_path_;
};

}  // namespace tavrelo::platform::local
