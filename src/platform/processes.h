#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/result.h"

// Other programs on the machine: looked up by name and started by the absolute path found, with
// an argument vector, never through a shell.
namespace tavrelo::platform {

class Processes {
 public:
  virtual ~Processes() = default;

  // The absolute path of the program that the search path finds under `name`; none when it is
  // not installed.
  virtual std::optional<std::filesystem::path> find_program(std::string_view name) = 0;
  // Runs the program with `args` (argv[0] is the program) and waits for it to end: its exit code.
  virtual Result<int> run_and_wait(const std::filesystem::path& program,
                                   const std::vector<std::string>& args) = 0;
  // Starts the program with `args` and lets it run on by itself; nothing watches it.
  virtual Status start_detached(const std::filesystem::path& program,
                                const std::vector<std::string>& args) = 0;
  // The name of the desktop's process viewer, the one program the pages may open by itself.
  virtual std::string_view task_manager_program() const = 0;
};

}  // namespace tavrelo::platform
