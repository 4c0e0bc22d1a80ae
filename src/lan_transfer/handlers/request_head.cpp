#include "lan_transfer/handlers/request_head.h"

#include <vector>

#include "utils/utf8.h"

namespace tavrelo::lan_transfer {

namespace {

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_white_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_white_space(text.back())) text.remove_suffix(1);
  return text;
}

// At most `limit` parts split at single spaces, the last holding the rest.
std::vector<std::string_view> split_spaces(std::string_view text, std::size_t limit) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < limit) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) break;
    parts.push_back(text.substr(0, space));
    text.remove_prefix(space + 1);
  }
  parts.push_back(text);
  return parts;
}

std::string lower_ascii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

std::optional<std::string_view> LanRequest::header(std::string_view lower_name) const {
  const auto found = headers.find(std::string(lower_name));
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

std::optional<std::uint64_t> parse_unsigned_decimal(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

RequestHeadParser::State RequestHeadParser::feed(std::string_view bytes) {
  if (state_ != State::NeedMore) return state_;
  buffer_.append(bytes);
  return state_ = advance(false);
}

RequestHeadParser::State RequestHeadParser::finish() {
  if (state_ != State::NeedMore) return state_;
  return state_ = advance(true);
}

std::string RequestHeadParser::take_leftover() {
  std::string rest = buffer_.substr(consumed_);
  buffer_.clear();
  consumed_ = 0;
  return rest;
}

RequestHeadParser::State RequestHeadParser::advance(bool at_end) {
  while (true) {
    const std::size_t line_feed = buffer_.find('\n', consumed_);
    std::string_view line;
    if (line_feed == std::string::npos) {
      if (buffer_.size() - consumed_ > limits_.max_line_bytes) return State::Refused;
      if (!at_end) return State::NeedMore;
      // The peer's last bytes form the last line, possibly an empty one.
      line = std::string_view(buffer_).substr(consumed_);
      consumed_ = buffer_.size();
      if (!request_line_done_)
        return take_request_line(line) == State::Refused ? State::Refused : State::Complete;
      // The last line counts against the limit like any other.
      if (take_header_line(line) && ++header_lines_ > limits_.max_headers) return State::Refused;
      return State::Complete;
    }
    if (line_feed + 1 - consumed_ > limits_.max_line_bytes) return State::Refused;
    line = std::string_view(buffer_).substr(consumed_, line_feed + 1 - consumed_);
    consumed_ = line_feed + 1;
    if (!request_line_done_) {
      if (take_request_line(line) == State::Refused) return State::Refused;
      continue;
    }
    if (!take_header_line(line)) return State::Complete;
    if (++header_lines_ > limits_.max_headers) return State::Refused;
  }
}

RequestHeadParser::State RequestHeadParser::take_request_line(std::string_view line) {
  if (!utf8::is_valid(line)) return State::Refused;
  const auto parts = split_spaces(trimmed(line), 3);
  if (parts.size() < 2) return State::Refused;
  request_.method = std::string(parts[0]);
  request_.path = std::string(parts[1]);
  request_line_done_ = true;
  return State::NeedMore;
}

bool RequestHeadParser::take_header_line(std::string_view line) {
  // Text that is not UTF-8 ends the headers like a read error would.
  if (!utf8::is_valid(line)) return false;
  const std::string_view text = trimmed(line);
  if (text.empty()) return false;
  const std::size_t separator = text.find(": ");
  if (separator == std::string_view::npos) return true;
  std::string name = lower_ascii(text.substr(0, separator));
  const std::string_view value = text.substr(separator + 2);
  if (name == "content-length") request_.content_length = parse_unsigned_decimal(value).value_or(0);
  request_.headers[std::move(name)] = std::string(value);
  return true;
}

}  // namespace tavrelo::lan_transfer
