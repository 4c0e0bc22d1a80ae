#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavrelo::variable {

// What the caller captured before evaluation; passed unchanged to nested evaluations.
struct CaptureContext {
  std::optional<std::string> clipboard;
  std::optional<std::string> selection;
};

struct EvaluationResult {
  std::string text;  // may hold fragment markers
  // Zero or negative: minus the characters of text fragments after the caret. Absent without
  // a cursor variable.
  std::optional<std::int32_t> cursor_offset;
  bool operator==(const EvaluationResult&) const = default;
};

}  // namespace tavrelo::variable
