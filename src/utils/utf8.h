#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Texts are UTF-8; "characters" are Unicode scalar values.
namespace tavrelo::utf8 {

bool is_valid(std::string_view text);

// Each maximal invalid subsequence becomes one U+FFFD.
std::string to_valid(std::string_view text);

// Characters in valid UTF-8 text.
std::size_t count_chars(std::string_view text);

// The longest prefix of at most `count` characters (never a split character).
std::string_view first_chars(std::string_view text, std::size_t count);

// The longest prefix of at most `max_bytes` bytes that does not split a character.
std::string_view first_bytes(std::string_view text, std::size_t max_bytes);

// The text without Unicode White_Space characters at either end.
std::string_view trim_white_space(std::string_view text);

// The pieces between runs of White_Space characters, empty ones dropped, joined by one blank.
std::string collapse_white_space(std::string_view text);

// The texts in order with `separator` between each two.
std::string join(const std::vector<std::string>& texts, std::string_view separator);

// Replaces every occurrence of `from` (not empty) in `text`, left to right; replacements are not
// searched again.
void replace_all(std::string& text, std::string_view from, std::string_view to);

// Appends the UTF-8 form of a scalar value; others (surrogates, past U+10FFFF) become U+FFFD.
void append(std::string& out, char32_t code_point);

}  // namespace tavrelo::utf8
