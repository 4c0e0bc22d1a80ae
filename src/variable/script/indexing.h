#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tavrelo::variable::script {

// A position in a sequence of `length` items; negative positions count from the end (-1 is
// the last item). Nothing when the position lies outside the sequence.
inline std::optional<std::size_t> resolve_index(std::int64_t index, std::size_t length) {
  const auto size = static_cast<std::int64_t>(length);
  if (index < 0) index += size;
  if (index < 0 || index >= size) return std::nullopt;
  return static_cast<std::size_t>(index);
}

// The start of a slice: negative counts from the end, and the result is clamped to [0, length].
inline std::size_t clamp_start(std::int64_t start, std::size_t length) {
  const auto size = static_cast<std::int64_t>(length);
  if (start < 0) start = start + size < 0 ? 0 : start + size;
  return static_cast<std::size_t>(start > size ? size : start);
}

// A slice length clamped to what remains after `start`; negative lengths give nothing.
inline std::size_t clamp_count(std::int64_t count, std::size_t start, std::size_t length) {
  if (count <= 0) return 0;
  const std::size_t remaining = length - start;
  return static_cast<std::uint64_t>(count) > remaining ? remaining : static_cast<std::size_t>(count);
}

inline std::string array_index_out_of_bounds(std::int64_t index, std::size_t length) {
  return "Index " + std::to_string(index) + " is out of bounds for an array of " + std::to_string(length) +
         " elements";
}

inline std::string string_index_out_of_bounds(std::int64_t index, std::size_t length) {
  return "Index " + std::to_string(index) + " is out of bounds for a string of " + std::to_string(length) +
         " characters";
}

}  // namespace tavrelo::variable::script
