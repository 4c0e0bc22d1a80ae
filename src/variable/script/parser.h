#pragma once

#include <string_view>

#include "utils/result.h"
#include "variable/script/ast.h"
#include "variable/script/limits.h"

namespace tavrelo::variable::script {

// Compiles a whole script; any syntax error fails it before anything runs.
Result<Program> parse(std::string_view source, const ScriptLimits& limits);

}  // namespace tavrelo::variable::script
