#pragma once

#include <string>
#include <vector>

#include "core/tokenizer/vocabulary.h"

namespace tavrelo::tokenizer {

// Rank-file text of the 256 single bytes (rank = byte value) followed by `merged`, which get the
// ranks 256, 257 ... in order.
std::string rank_file_text_with(const std::vector<std::string>& merged);

// The vocabulary of rank_file_text_with(merged); fails the test when it does not parse.
Vocabulary vocabulary_with(const std::vector<std::string>& merged);

}  // namespace tavrelo::tokenizer
