#pragma once

#include <string>
#include <string_view>

#include "utils/result.h"
#include "variable/script/limits.h"
#include "variable/script/script_host.h"

// The interpreter for script variables ('#{script:CODE}').
namespace tavrelo::variable::script {

// One finished run: the script's value as text, and what it printed (kept apart, never part
// of the expansion).
struct ScriptRun {
  std::string text;
  std::string output;
};

// Limits and registered functions, fixed when built. Running only reads the engine, so one
// engine serves concurrent runs; each run has its own variables and counters.
class ScriptEngine {
 public:
  ScriptEngine(ScriptLimits limits, ScriptHost host);

  // Compiles and runs `source` in a fresh, empty scope. Fails with the compile or run-time
  // message ("Variable not found: x (line 1, position 5)").
  Result<ScriptRun> run(std::string_view source) const;

  const ScriptLimits& limits() const { return limits_; }

 private:
  ScriptLimits limits_;
  ScriptHost host_;
};

// The product's engine: the product limits and the registered functions, reading the host
// given to set_script_host (or the defaults).
ScriptEngine build_script_engine();

// Sets what the process-wide engine's registered functions read (the clipboard reader above
// all). Fails once that engine has been built, since it never changes afterwards.
Status set_script_host(ScriptHost host);

// The process-wide engine, built at first use under a once-only guard.
const ScriptEngine& shared_script_engine();

// The value of `source` as text, or the failure's message.
Result<std::string> run_script(std::string_view source, const ScriptLimits& limits);

// What a script variable becomes in the expansion: the script's value as text, or
// "[Script Error: " + message + "]".
std::string evaluate_script_variable(const ScriptEngine& engine, std::string_view body);
std::string evaluate_script_variable(std::string_view body);

}  // namespace tavrelo::variable::script
