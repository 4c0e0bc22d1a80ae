#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/tokenizer/pretokenizer.h"
#include "core/tokenizer/special_tokens.h"
#include "core/tokenizer/vocabulary.h"
#include "utils/result.h"

namespace tavrelo::tokenizer {

// A byte-pair encoder and decoder over one vocabulary with the cl100k_base pre-tokenizer.
// Immutable after construction: share one instance between threads.
class Encoder {
  struct ConstructionKey {
    explicit ConstructionKey() = default;
  };

 public:
  // The cl100k_base encoder from its rank file, which must be byte for byte the known file.
  static Result<std::shared_ptr<const Encoder>> load_cl100k(const std::filesystem::path& rank_file);

  // An encoder over any vocabulary in which every single byte has a rank.
  static Result<std::shared_ptr<const Encoder>> create(Vocabulary vocabulary,
                                                       std::span<const SpecialToken> special_tokens);

  // The tokens of `text` as ordinary text: special-token markers in it are encoded as the
  // characters they are made of. Ill-formed UTF-8 is first replaced as replace_invalid_utf8 does.
  // Fails for a text of 4 GiB or more, or when the regular-expression engine fails.
  Result<std::vector<Rank>> encode(std::string_view text) const;

  // The bytes of `tokens` concatenated; a rank unknown to the vocabulary is looked up among the
  // special tokens. Fails on a token that is neither.
  Result<std::string> decode_bytes(std::span<const Rank> tokens) const;

  // decode_bytes read as UTF-8; fails when the bytes are not valid UTF-8.
  Result<std::string> decode(std::span<const Rank> tokens) const;

  // For create() only, through make_shared.
  Encoder(ConstructionKey, Vocabulary vocabulary, std::span<const SpecialToken> special_tokens,
          Pretokenizer pretokenizer);

 private:
  std::optional<std::string_view> bytes_of(Rank token) const;

  struct OwnedSpecialToken {
    Rank rank;
    std::string text;
  };

  Vocabulary vocabulary_;
  std::vector<OwnedSpecialToken> special_tokens_;
  Pretokenizer pretokenizer_;
};

}  // namespace tavrelo::tokenizer
