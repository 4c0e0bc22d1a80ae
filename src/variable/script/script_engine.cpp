#include "variable/script/script_engine.h"

#include <mutex>
#include <optional>

#include "variable/script/interpreter.h"
#include "variable/script/parser.h"
#include "variable/script/value_text.h"

namespace tavrelo::variable::script {

namespace {

struct SharedEngineState {
  std::mutex mutex;
  ScriptHost host;
  std::optional<ScriptEngine> engine;
};

SharedEngineState& shared_state() {
  static SharedEngineState state;
  return state;
}

}  // namespace

ScriptEngine::ScriptEngine(ScriptLimits limits, ScriptHost host)
    : limits_(limits), host_(complete_host(std::move(host))) {}

Result<ScriptRun> ScriptEngine::run(std::string_view source) const {
  TAVRELO_ASSIGN_OR_RETURN(const Program program, parse(source, limits_));
  Interpreter interpreter(program, limits_, host_);
  TAVRELO_ASSIGN_OR_RETURN(const Value value, interpreter.run());
  return ScriptRun{to_display(value), interpreter.output()};
}

ScriptEngine build_script_engine() {
  SharedEngineState& state = shared_state();
  std::lock_guard lock(state.mutex);
  return ScriptEngine(ScriptLimits{}, state.host);
}

Status set_script_host(ScriptHost host) {
  SharedEngineState& state = shared_state();
  std::lock_guard lock(state.mutex);
  if (state.engine) return Error("The script engine is already built; its host can no longer change");
  state.host = std::move(host);
  return {};
}

const ScriptEngine& shared_script_engine() {
  SharedEngineState& state = shared_state();
  static const ScriptEngine& engine = [&]() -> const ScriptEngine& {
    std::lock_guard lock(state.mutex);
    return state.engine.emplace(ScriptLimits{}, state.host);
  }();
  return engine;
}

Result<std::string> run_script(std::string_view source, const ScriptLimits& limits) {
  TAVRELO_ASSIGN_OR_RETURN(ScriptRun run, ScriptEngine(limits, ScriptHost{}).run(source));
  return std::move(run.text);
}

std::string evaluate_script_variable(const ScriptEngine& engine, std::string_view body) {
  auto run = engine.run(body);
  if (!run) return "[Script Error: " + run.error_text() + "]";
  return std::move(run->text);
}

std::string evaluate_script_variable(std::string_view body) {
  return evaluate_script_variable(shared_script_engine(), body);
}

}  // namespace tavrelo::variable::script
