#pragma once

#include <string>
#include <string_view>
#include <vector>

// Character classes of transcripts and dictionary words, by Unicode properties.
namespace tavrelo::speech {

// Letters (the Alphabetic property) and numbers (decimal digits, letter and other numbers).
bool is_alphanumeric_char(char32_t c);
bool is_alphabetic_char(char32_t c);
// Anything that is neither alphanumeric nor the plain space U+0020.
bool is_punctuation_char(char32_t c);
// The simple case folding of one character, for comparisons that ignore case.
char32_t fold_case(char32_t c);

// A text's characters in order; invalid UTF-8 becomes U+FFFD.
std::u32string characters_of(std::string_view text);
std::string text_of(std::u32string_view characters);

// The pieces between white space, with non-alphanumeric characters cut from both ends; pieces
// that are then empty are left out.
std::vector<std::string> clean_words(std::string_view text);

// Equal once ASCII letters are folded to lower case; other bytes compare as they are.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

// Both ends cut while `strip(c)` holds.
std::u32string_view trim_characters(std::u32string_view text, bool (*strip)(char32_t));

}  // namespace tavrelo::speech
