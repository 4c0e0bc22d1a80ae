#pragma once

#include <string>

#include "variable/script/value.h"

namespace tavrelo::variable::script {

// The text `to_string`, `print` and the script's result use: strings as they are, () as nothing.
std::string to_display(const Value& value);

// The text `debug` and `to_debug` use: strings and characters quoted and escaped, () as "()".
std::string to_debug(const Value& value);

// Whole floats keep a ".0" so that they read as floats; very large and very small ones use an
// exponent.
std::string format_float(double number);

}  // namespace tavrelo::variable::script
