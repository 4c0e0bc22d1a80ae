#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "utils/result.h"

namespace tavrelo::tokenizer {

// A token: the rank of a byte sequence in the vocabulary.
using Rank = std::uint32_t;

// The byte sequences of a byte-pair encoding with their ranks 0..size()-1. Immutable once
// parsed, so one instance is read by any number of threads.
class Vocabulary {
 public:
  // Parses rank-file text: one line per token, "<base64 of its bytes> <rank>", every rank
  // from 0 to the number of lines minus one exactly once, no byte sequence twice.
  static Result<Vocabulary> parse(std::string_view rank_file_text);

  // The map's keys view the strings of the vector: moving keeps them valid, copying would not.
  Vocabulary(Vocabulary&&) = default;
  Vocabulary& operator=(Vocabulary&&) = default;
  Vocabulary(const Vocabulary&) = delete;
  Vocabulary& operator=(const Vocabulary&) = delete;

  std::optional<Rank> rank_of(std::string_view bytes) const;
  // Nothing for a rank outside the vocabulary.
  std::optional<std::string_view> bytes_of(Rank rank) const;
  std::size_t size() const { return bytes_by_rank_.size(); }

 private:
  explicit Vocabulary(std::vector<std::string> bytes_by_rank);

  std::vector<std::string> bytes_by_rank_;
  std::unordered_map<std::string_view, Rank> rank_by_bytes_;
};

}  // namespace tavrelo::tokenizer
