#pragma once

#include <array>
#include <string_view>

#include "core/tokenizer/vocabulary.h"

namespace tavrelo::tokenizer {

// A marker text with a rank of its own outside the byte-pair vocabulary.
struct SpecialToken {
  std::string_view text;
  Rank rank;
};

// The special tokens of cl100k_base. Ordinary encoding never produces them; decoding knows them.
inline constexpr std::array<SpecialToken, 5> kCl100kSpecialTokens{{
    {"<|endoftext|>", 100257},
    {"<|fim_prefix|>", 100258},
    {"<|fim_middle|>", 100259},
    {"<|fim_suffix|>", 100260},
    {"<|endofprompt|>", 100276},
}};

}  // namespace tavrelo::tokenizer
