#include "host/server/request_head.h"

#include <charconv>

namespace tavrelo::host {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeadEnd = "\r\n\r\n";

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<std::uint64_t> parse_length(std::string_view text) {
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The body length the header lines declare (see RequestHead::body_length).
std::optional<std::uint64_t> body_length_of(std::string_view lines) {
  std::optional<std::uint64_t> length;
  bool length_seen = false;
  while (!lines.empty()) {
    std::size_t end = lines.find(kLineEnd);
    std::string_view line = lines.substr(0, end);
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + kLineEnd.size());
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = line.substr(0, colon);
    if (same_name(name, "Transfer-Encoding")) return std::nullopt;
    if (!same_name(name, "Content-Length")) continue;
    if (length_seen) return std::nullopt;
    length_seen = true;
    length = parse_length(trimmed(line.substr(colon + 1)));
    if (!length) return std::nullopt;
  }
  return length.value_or(0);
}

}  // namespace

std::optional<RequestHead> find_request_head(std::string_view bytes) {
  std::size_t end = bytes.find(kHeadEnd);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view head = bytes.substr(0, end + kLineEnd.size());
  std::size_t request_line_end = head.find(kLineEnd);
  return RequestHead{end + kHeadEnd.size(), body_length_of(head.substr(request_line_end + kLineEnd.size()))};
}

}  // namespace tavrelo::host
