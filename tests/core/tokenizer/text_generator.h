#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrelo::tokenizer {

// `count` texts drawn deterministically from `seed`, aimed at the places where an encoder can
// go wrong: contractions in any case, CJK, emoji sequences, combining marks, white-space runs,
// digit groups, code, and random assigned code points, alone and mixed.
std::vector<std::string> generate_test_texts(std::size_t count, std::uint32_t seed);

}  // namespace tavrelo::tokenizer
