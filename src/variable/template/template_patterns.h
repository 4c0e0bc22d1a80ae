#pragma once

#include "utils/regex.h"

namespace tavrelo::variable {

// The evaluator's expressions, compiled once per process and shared.
const Regex& snippet_pattern();   // RE_SNIPPET
const Regex& password_pattern();  // RE_PASSWORD
const Regex& random_pattern();    // RE_RANDOM
const Regex& cursor_pattern();    // RE_CURSOR

std::size_t count_matches(const Regex& pattern, std::string_view text);

}  // namespace tavrelo::variable
