#include "core/tokenizer/encoder.h"

#include <cstdint>

#include "core/tokenizer/byte_pair_merger.h"
#include "core/tokenizer/rank_file.h"
#include "core/tokenizer/utf8.h"

namespace tavrelo::tokenizer {

Result<std::shared_ptr<const Encoder>> Encoder::load_cl100k(const std::filesystem::path& rank_file) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string text, read_cl100k_rank_file(rank_file));
  TAVRELO_ASSIGN_OR_RETURN(Vocabulary vocabulary, Vocabulary::parse(text));
  return create(std::move(vocabulary), kCl100kSpecialTokens);
}

Result<std::shared_ptr<const Encoder>> Encoder::create(Vocabulary vocabulary,
                                                       std::span<const SpecialToken> special_tokens) {
  for (int byte = 0; byte < 256; ++byte) {
    if (!vocabulary.rank_of(std::string(1, static_cast<char>(byte)))) {
      return make_error("vocabulary has no rank for the single byte " + std::to_string(byte));
    }
  }
  TAVRELO_ASSIGN_OR_RETURN(Pretokenizer pretokenizer, Pretokenizer::create());
  return std::make_shared<const Encoder>(ConstructionKey{}, std::move(vocabulary), special_tokens,
                                         std::move(pretokenizer));
}

Encoder::Encoder(ConstructionKey, Vocabulary vocabulary, std::span<const SpecialToken> special_tokens,
                 Pretokenizer pretokenizer)
    : vocabulary_(std::move(vocabulary)), pretokenizer_(std::move(pretokenizer)) {
  for (const SpecialToken& special : special_tokens) {
    special_tokens_.push_back(OwnedSpecialToken{special.rank, std::string(special.text)});
  }
}

Result<std::vector<Rank>> Encoder::encode(std::string_view text) const {
  std::string repaired;
  if (find_invalid_utf8(text)) {
    repaired = replace_invalid_utf8(text);
    text = repaired;
  }
  // The merger indexes the bytes of a piece with 32 bits.
  if (text.size() >= UINT32_MAX) return make_error("text too long to encode (4 GiB or more)");

  std::vector<Rank> tokens;
  tokens.reserve(text.size() / 3);
  BytePairMerger merger(vocabulary_);
  TAVRELO_TRY(pretokenizer_.split(text, [&](std::string_view piece) { merger.merge(piece, tokens); }));
  return tokens;
}

Result<std::string> Encoder::decode_bytes(std::span<const Rank> tokens) const {
  std::string bytes;
  for (const Rank token : tokens) {
    const std::optional<std::string_view> token_bytes = bytes_of(token);
    if (!token_bytes) return make_error("unknown token " + std::to_string(token));
    bytes.append(*token_bytes);
  }
  return bytes;
}

Result<std::string> Encoder::decode(std::span<const Rank> tokens) const {
  TAVRELO_ASSIGN_OR_RETURN(std::string bytes, decode_bytes(tokens));
  if (const std::optional<std::size_t> invalid_at = find_invalid_utf8(bytes)) {
    return make_error("Unable to decode into a valid UTF-8 string: invalid UTF-8 sequence at byte " +
                      std::to_string(*invalid_at));
  }
  return bytes;
}

std::optional<std::string_view> Encoder::bytes_of(Rank token) const {
  if (const std::optional<std::string_view> bytes = vocabulary_.bytes_of(token)) return bytes;
  for (const OwnedSpecialToken& special : special_tokens_) {
    if (special.rank == token) return std::string_view(special.text);
  }
  return std::nullopt;
}

}  // namespace tavrelo::tokenizer
