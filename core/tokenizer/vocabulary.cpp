#include "core/tokenizer/vocabulary.h"

#include <openssl/evp.h>

#include <charconv>

namespace tavrelo::tokenizer {
namespace {

Error line_error(std::size_t line_number, std::string_view problem) {
  return make_error("rank file line " + std::to_string(line_number) + ": " + std::string(problem));
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Padded standard base64 of one token. The general decoder in utils sets up a buffer of
// megabytes per call, which for the hundred thousand short lines of a rank file costs seconds.
std::optional<std::string> decode_token_bytes(std::string_view base64) {
  // EVP_DecodeBlock itself would skip white space and round unpadded lengths.
  if (base64.empty() || base64.size() % 4 != 0) return std::nullopt;
  if (base64.find_first_of(" \t\r\n\f\v") != std::string_view::npos) return std::nullopt;

  std::string bytes(base64.size() / 4 * 3, '\0');
  const int written =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                      reinterpret_cast<const unsigned char*>(base64.data()), static_cast<int>(base64.size()));
  if (written < 0) return std::nullopt;
  // The padding comes out as zero bytes that are not part of the token.
  const std::size_t padding = base64.ends_with("==") ? 2 : base64.ends_with('=') ? 1 : 0;
  bytes.resize(static_cast<std::size_t>(written) - padding);
  return bytes;
}

std::optional<Rank> parse_rank(std::string_view digits) {
  Rank rank = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), rank);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return rank;
}

}  // namespace

Vocabulary::Vocabulary(std::vector<std::string> bytes_by_rank) : bytes_by_rank_(std::move(bytes_by_rank)) {
  rank_by_bytes_.reserve(bytes_by_rank_.size());
  for (std::size_t rank = 0; rank < bytes_by_rank_.size(); ++rank) {
    rank_by_bytes_.emplace(bytes_by_rank_[rank], static_cast<Rank>(rank));
  }
}

Result<Vocabulary> Vocabulary::parse(std::string_view rank_file_text) {
  const std::vector<std::string_view> lines = split_lines(rank_file_text);
  if (lines.empty()) return make_error("rank file is empty");

  std::vector<std::string> bytes_by_rank(lines.size());
  std::vector<bool> rank_seen(lines.size(), false);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::size_t line_number = index + 1;
    const std::string_view line = lines[index];
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return line_error(line_number, "expected \"<base64> <rank>\"");

    std::optional<std::string> bytes = decode_token_bytes(line.substr(0, space));
    if (!bytes) return line_error(line_number, "invalid base64");
    const std::optional<Rank> rank = parse_rank(line.substr(space + 1));
    if (!rank) return line_error(line_number, "invalid rank");
    if (*rank >= lines.size()) return line_error(line_number, "rank beyond the number of lines");
    if (rank_seen[*rank]) return line_error(line_number, "rank " + std::to_string(*rank) + " given twice");

    rank_seen[*rank] = true;
    bytes_by_rank[*rank] = std::move(*bytes);
  }

  Vocabulary vocabulary(std::move(bytes_by_rank));
  if (vocabulary.rank_by_bytes_.size() != vocabulary.size()) {
    return make_error("rank file gives the same byte sequence more than one rank");
  }
  return vocabulary;
}

std::optional<Rank> Vocabulary::rank_of(std::string_view bytes) const {
  const auto found = rank_by_bytes_.find(bytes);
  if (found == rank_by_bytes_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string_view> Vocabulary::bytes_of(Rank rank) const {
  if (rank >= bytes_by_rank_.size()) return std::nullopt;
  return bytes_by_rank_[rank];
}

}  // namespace tavrelo::tokenizer
