#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How alike two words sound or are spelt, for learning dictionary entries.
namespace tavrelo::speech {

// The word's phonetic key: its letters only (ASCII ones upper-cased), the first kept, each
// following letter's digit (B F P V 1, C G J K Q S X Z 2, D T 3, L 4, M N 5, R 6; every other
// letter none) unless it repeats the last digit written, cut and padded with "0" to four bytes.
// Empty for a word without letters. A letter without a digit does not separate equal digits, and
// a non-ASCII first letter leaves room for fewer digits.
std::string soundex_code(std::string_view word);

// The Levenshtein distance between the two texts' characters, case-sensitive.
std::size_t word_edit_distance(std::string_view a, std::string_view b);

}  // namespace tavrelo::speech
