#pragma once

#include <string_view>
#include <vector>

#include "utils/result.h"
#include "variable/script/token.h"

namespace tavrelo::variable::script {

// Splits script source into tokens, ending with an End token. `start` is where `source` begins
// in the whole script (embedded `${...}` expressions are tokenized on their own).
Result<std::vector<Token>> tokenize(std::string_view source, Position start = {});

}  // namespace tavrelo::variable::script
