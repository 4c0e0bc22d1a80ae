#pragma once

#include <string>
#include <string_view>

#include "utils/json.h"

// The JSON reader's messages for a value of the wrong shape, worded as the pages have always
// received them, e.g. "invalid type: integer `5`, expected a string".
namespace tavrelo::commands {

// How the messages name what was expected.
namespace expected {
inline constexpr std::string_view kString = "a string";
inline constexpr std::string_view kBoolean = "a boolean";
inline constexpr std::string_view kSequence = "a sequence";
inline constexpr std::string_view kI64 = "i64";
inline constexpr std::string_view kU32 = "u32";
inline constexpr std::string_view kF64 = "f64";
}  // namespace expected

// "invalid type: {what value is}, expected {expected}": the value's kind is wrong.
std::string invalid_type_message(const Json& value, std::string_view expected);

// "invalid value: {what value is}, expected {expected}": right kind, unacceptable value
// (an integer outside the type's range).
std::string invalid_value_message(const Json& value, std::string_view expected);

// What a value is: "null", "boolean `true`", "integer `-1`", "floating point `1.5`",
// "string \"x\"", "sequence", "map".
std::string describe_json_value(const Json& value);

// A float in its shortest round-trip digits, positional (never exponent form), with at least
// one decimal: 1 -> "1.0", 1e21 -> "1000000000000000000000.0", 1e-7 -> "0.0000001".
std::string float_text(double value);

// Text in double quotes with quotes, backslashes and control characters escaped.
std::string quoted_text(std::string_view text);

}  // namespace tavrelo::commands
