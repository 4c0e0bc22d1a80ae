#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrelo::tokenizer {

// Offset of the first ill-formed UTF-8 sequence in `text`, or nothing when all of it is valid.
std::optional<std::size_t> find_invalid_utf8(std::string_view text);

// `text` with every ill-formed sequence replaced by U+FFFD, one replacement per maximal
// subpart (as Unicode recommends), so that the result is valid UTF-8.
std::string replace_invalid_utf8(std::string_view text);

}  // namespace tavrelo::tokenizer
