#pragma once

// Room core: token counting. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/tokenizer/encoder.h"
#include "utils/result.h"

namespace tavrelo::tokenizer {

// The process-wide cl100k_base encoder, loaded from default_cl100k_rank_file_path() by the first
// caller (once, whichever thread that is) and read-only afterwards. A failed load stays failed.
const Result<std::shared_ptr<const Encoder>>& shared_encoder();

// The number of cl100k_base tokens of `text`, special-token markers counted as ordinary text.
// The empty text gives 0 without loading the encoder. Fails only when the encoder cannot load.
Result<std::size_t> count_tokens(std::string_view text);

// `text` cut to its first `max_tokens` tokens: the empty text for a maximum of 0; `text`
// unchanged when it has no more tokens, or when the cut tokens do not decode to valid UTF-8
// (the cut falls inside a character). Fails only when the encoder cannot load.
Result<std::string> truncate_tokens(std::string_view text, std::size_t max_tokens);
// The same, with `text` unchanged when the encoder cannot load: prompts are then sent uncut.
std::string truncate_tokens_or_keep(std::string_view text, std::size_t max_tokens);

}  // namespace tavrelo::tokenizer
