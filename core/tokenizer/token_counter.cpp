#include "core/tokenizer/token_counter.h"

#include <span>

#include "core/tokenizer/rank_file.h"

namespace tavrelo::tokenizer {

const Result<std::shared_ptr<const Encoder>>& shared_encoder() {
  static const Result<std::shared_ptr<const Encoder>> encoder =
      Encoder::load_cl100k(default_cl100k_rank_file_path());
  return encoder;
}

Result<std::size_t> count_tokens(std::string_view text) {
  if (text.empty()) return std::size_t{0};
  const auto& encoder = shared_encoder();
  if (!encoder) return encoder.error();
  TAVRELO_ASSIGN_OR_RETURN(const std::vector<Rank> tokens, (*encoder)->encode(text));
  return tokens.size();
}

Result<std::string> truncate_tokens(std::string_view text, std::size_t max_tokens) {
  if (max_tokens == 0 || text.empty()) return std::string();
  const auto& encoder = shared_encoder();
  if (!encoder) return encoder.error();
  TAVRELO_ASSIGN_OR_RETURN(const std::vector<Rank> tokens, (*encoder)->encode(text));
  if (tokens.size() <= max_tokens) return std::string(text);

  // A failed decode is not reported: the caller then gets its whole text back.
  Result<std::string> cut = (*encoder)->decode(std::span(tokens).first(max_tokens));
  return cut ? std::move(*cut) : std::string(text);
}

std::string truncate_tokens_or_keep(std::string_view text, std::size_t max_tokens) {
  auto cut = truncate_tokens(text, max_tokens);
  return cut ? std::move(*cut) : std::string(text);
}

}  // namespace tavrelo::tokenizer
