#pragma once

#include <cstddef>
#include <string>

#include "utils/result.h"

namespace tavrelo::variable::script {

// Where something is in the script: 1-based line and 1-based character within the line.
struct Position {
  std::size_t line = 1;
  std::size_t column = 1;
  bool operator==(const Position&) const = default;
};

// Every compile and run-time message names where it happened, so a user can find the fault
// in a one-line snippet body as well as in a long one.
inline Error error_at(const std::string& message, Position position) {
  return Error(message + " (line " + std::to_string(position.line) + ", position " +
               std::to_string(position.column) + ")");
}

}  // namespace tavrelo::variable::script
