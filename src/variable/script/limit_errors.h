#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The messages of exceeded limits, shared by the interpreter and the built-ins that check a
// size before building a large value.
namespace tavrelo::variable::script {

inline std::string too_many_operations(std::uint64_t limit) {
  return "Too many operations (limit " + std::to_string(limit) + ")";
}
inline std::string too_many_nested_calls(std::size_t limit) {
  return "Too many nested function calls (limit " + std::to_string(limit) + ")";
}
inline std::string string_too_long(std::size_t limit) {
  return "String is too long (limit " + std::to_string(limit) + " bytes)";
}
inline std::string array_too_large(std::size_t limit) {
  return "Array is too large (limit " + std::to_string(limit) + " elements)";
}
inline std::string map_too_large(std::size_t limit) {
  return "Map is too large (limit " + std::to_string(limit) + " entries)";
}

inline std::string value_too_deep(std::size_t limit) {
  return "Value is nested too deeply (limit " + std::to_string(limit) + " levels)";
}

}  // namespace tavrelo::variable::script
