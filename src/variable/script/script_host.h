#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace tavrelo::variable::script {

// What the registered functions read from outside the script. Scripts reach the outside only
// through these; empty members fall back to the defaults below.
struct ScriptHost {
  // The clipboard's current text; empty when it holds no text or cannot be read.
  std::function<std::string()> read_clipboard;
  std::function<std::chrono::system_clock::time_point()> now;
  // The value of one environment variable, or nothing when it is unset or not valid UTF-8.
  std::function<std::optional<std::string>(const std::string& name)> read_environment;
};

// The clipboard reader gives the empty text (the program installs its own, see
// set_script_host), the time comes from the process clock and the environment from the process.
ScriptHost complete_host(ScriptHost host);

}  // namespace tavrelo::variable::script
