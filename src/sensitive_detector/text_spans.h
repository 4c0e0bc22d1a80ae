#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Word splitting by byte position, for the detector and the masking routine.
namespace tavrelo::sensitive_detector {

struct ByteSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  // [start, end) and [other.start, other.end) share at least one byte.
  bool overlaps(const ByteSpan& other) const { return start < other.end && end > other.start; }
  bool operator==(const ByteSpan&) const = default;
};

struct Word {
  std::string_view text;
  ByteSpan span;
};

// The text without Unicode white space at either end.
std::string_view trim_unicode_space(std::string_view text);
// Words between runs of Unicode white space.
std::vector<Word> split_unicode_space(std::string_view text);
// Words between runs of blank, tab, line feed, form feed and carriage return.
std::vector<Word> split_ascii_space(std::string_view text);

}  // namespace tavrelo::sensitive_detector
