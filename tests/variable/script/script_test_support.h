#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "variable/script/script_engine.h"

namespace tavrelo::variable::script::tests {

// A source and what it should give: the text of its value, or a part of its error message.
struct ScriptCase {
  std::string source;
  std::string expected;
};

inline std::ostream& operator<<(std::ostream& out, const ScriptCase& c) { return out << c.source; }

// A host that reads nothing from the machine.
inline ScriptHost fixed_host() {
  ScriptHost host;
  host.read_clipboard = [] { return std::string("clipboard text"); };
  host.now = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'767'225'600)); };
  host.read_environment = [](const std::string&) { return std::optional<std::string>(); };
  return host;
}

inline Result<ScriptRun> run_with(std::string_view source, ScriptLimits limits = {}, ScriptHost host = fixed_host()) {
  return ScriptEngine(limits, std::move(host)).run(source);
}

// The value text, or "error: <message>" so that a failing expectation shows what went wrong.
inline std::string outcome(std::string_view source, ScriptLimits limits = {}) {
  auto run = run_with(source, limits);
  return run ? run->text : "error: " + run.error_text();
}

}  // namespace tavrelo::variable::script::tests
