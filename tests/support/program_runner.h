#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace tavrelo::testing {

struct ProgramOutput {
  int exit_code = -1;  // -1 when ended by a signal
  std::string out;
  std::string err;
};

// Runs the built `tavrelo` (or another program of the build), one run at a time, with HOME and
// XDG_DATA_HOME pointing into a private temp folder, so no run touches the real data folder, without
// DISPLAY unless one is set here, so that runs stay on the simulated desktop, and on no session bus
// unless one is set here, so that no run reaches the user's keyring.
class ProgramRunner {
 public:
  explicit ProgramRunner(std::filesystem::path program = TAVRELO_BINARY);

  // Sets (or overrides) one environment variable of the runs.
  void set_env(std::string name, std::string value);
  const std::filesystem::path& home() const { return home_; }

  // Runs to completion with `input` on standard input.
  ProgramOutput run(const std::vector<std::string>& args, const std::string& input = "") const;

  // Starts in the background; the caller ends it with `finish`.
  pid_t start(const std::vector<std::string>& args) const;
  ProgramOutput finish(pid_t pid) const;

 private:
  pid_t launch(const std::vector<std::string>& args, const std::string& input) const;
  std::vector<std::string> environment() const;

  std::filesystem::path program_;
  TempDir dir_;
  std::filesystem::path home_;
  std::vector<std::pair<std::string, std::string>> overrides_;
};

}  // namespace tavrelo::testing
