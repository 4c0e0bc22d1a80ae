#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::json {

// Nesting deeper than this is refused, also inside values that a record skips.
inline constexpr std::size_t kMaxDepth = 128;

// One event of a JSON document, in document order. Objects keep every member as written, a
// repeated key included, so that record readers can refuse duplicates of the keys they know.
struct Token {
  enum class Kind : std::uint8_t {
    Null,
    Boolean,
    Integer,
    Unsigned,
    Float,
    String,
    Key,
    BeginObject,
    EndObject,
    BeginArray,
    EndArray
  };
  static constexpr std::size_t kNoPosition = std::numeric_limits<std::size_t>::max();

  Kind kind = Kind::Null;
  bool boolean = false;
  std::int64_t integer = 0;
  std::uint64_t unsigned_integer = 0;
  double floating = 0.0;
  std::string text;  // String and Key
  // Offset just past the token in the source text, or kNoPosition for tokens of a parsed value.
  std::size_t end = kNoPosition;
};

using Tokens = std::vector<Token>;

// Line and column (as " at line L column C") of a byte offset; lines count from 1, the column is
// the number of bytes of that line up to the offset.
std::string describe_position(std::string_view source, std::size_t offset);

// Tokens of a whole JSON text. White space may surround the value; anything else after it fails
// with "trailing characters". Errors name their position.
Result<Tokens> tokenize_text(std::string_view text);

// Tokens of an already parsed value (no positions).
Result<Tokens> tokenize_value(const Json& value);

}  // namespace tavrelo::json
