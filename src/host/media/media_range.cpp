#include "host/media/media_range.h"

#include <algorithm>
#include <charconv>

namespace tavrelo::host {

namespace {

constexpr std::string_view kUnit = "bytes=";

// Visible ASCII, blanks and tabs: what a header value may hold to be read as text.
bool is_header_text(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) { return (c >= ' ' && c <= '~') || c == '\t'; });
}

// An unsigned 64-bit decimal number, with an optional leading "+", nothing else around it.
std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ByteRange> parse_media_range(std::string_view header_value, std::uint64_t file_size) {
  if (!is_header_text(header_value) || !header_value.starts_with(kUnit)) return std::nullopt;
  const std::string_view ranges = header_value.substr(kUnit.size());
  const std::size_t dash = ranges.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint64_t> first = parse_unsigned(ranges.substr(0, dash));
  if (!first) return std::nullopt;
  const std::string_view last_text = ranges.substr(dash + 1);
  const std::uint64_t file_end = file_size == 0 ? 0 : file_size - 1;
  std::optional<std::uint64_t> last = last_text.empty() ? file_end : parse_unsigned(last_text);
  if (!last || *first > *last || *first >= file_size) return std::nullopt;
  return ByteRange{*first, std::min(*last, file_end)};
}

std::string content_range_value(ByteRange range, std::uint64_t file_size) {
  return "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) + "/" +
         std::to_string(file_size);
}

}  // namespace tavrelo::host
