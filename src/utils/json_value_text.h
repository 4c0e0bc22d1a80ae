#pragma once

#include <string>
#include <string_view>

// How the JSON reader's messages show a value: floats in their shortest round-trip digits,
// strings quoted with control characters escaped.
namespace tavrelo::json {

// Positional (never exponent form), with at least one decimal: 1 -> "1.0",
// 1e21 -> "1000000000000000000000.0", 1e-7 -> "0.0000001".
std::string float_text(double value);

// Text in double quotes with quotes, backslashes and control characters (C0, DEL, C1) escaped.
std::string quoted_text(std::string_view text);

}  // namespace tavrelo::json
