#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 helpers: script strings are UTF-8 and their indices count characters, not bytes.
namespace tavrelo::variable::script::utf8 {

// Decodes the character starting at `offset` and moves `offset` past it; nothing when the
// bytes there are not well-formed UTF-8.
std::optional<char32_t> decode(std::string_view text, std::size_t& offset);

void append(std::string& out, char32_t character);
std::string encode(char32_t character);

bool is_valid(std::string_view text);
std::size_t length(std::string_view text);

// Byte offset of the character at `index`, or text.size() when index is at or past the end.
std::size_t byte_offset(std::string_view text, std::size_t index);

// Characters [start, start + count) of `text`, clipped to its end.
std::string_view slice(std::string_view text, std::size_t start, std::size_t count);

bool is_scalar(char32_t character);

}  // namespace tavrelo::variable::script::utf8
