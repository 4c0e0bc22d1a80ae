#include "snippet_engine/inspect/selector/css_reader.h"

#include "utils/utf8.h"

namespace tavrelo::inspect {

namespace {

bool is_white_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}
bool is_name_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9') || c == '-'; }

}  // namespace

bool CssReader::consume(char c) {
  if (peek() != c || at_end()) return false;
  ++pos_;
  return true;
}

bool CssReader::skip_white_space() {
  const std::size_t start = pos_;
  while (!at_end() && is_white_space(peek())) ++pos_;
  return pos_ != start;
}

bool CssReader::at_escape(std::size_t ahead) const {
  return peek(ahead) == '\\' && pos_ + ahead + 1 < text_.size() && peek(ahead + 1) != '\n';
}

bool CssReader::at_identifier() const {
  std::size_t ahead = 0;
  if (peek() == '-') {
    if (peek(1) == '-') return true;
    ahead = 1;
  }
  return is_name_start(peek(ahead)) || at_escape(ahead);
}

void CssReader::read_escape(std::string& out) {
  ++pos_;  // the backslash
  if (!is_hex(peek())) {
    out.push_back(peek());
    ++pos_;
    return;
  }
  char32_t value = 0;
  for (int digits = 0; digits < 6 && is_hex(peek()); ++digits, ++pos_)
    value = value * 16 + static_cast<char32_t>(hex_value(peek()));
  if (is_white_space(peek())) ++pos_;
  utf8::append(out, value == 0 ? U'\uFFFD' : value);
}

std::optional<std::string> CssReader::identifier() {
  if (!at_identifier()) return std::nullopt;
  std::string out;
  while (!at_end()) {
    if (at_escape()) {
      read_escape(out);
    } else if (is_name_char(peek())) {
      out.push_back(peek());
      ++pos_;
    } else {
      break;
    }
  }
  return out;
}

std::optional<std::string> CssReader::quoted_string() {
  const char quote = peek();
  if (quote != '"' && quote != '\'') return std::nullopt;
  ++pos_;
  std::string out;
  while (!at_end()) {
    const char c = peek();
    if (c == quote) {
      ++pos_;
      return out;
    }
    if (c == '\\' && pos_ + 1 < text_.size()) {
      if (peek(1) == '\n') {
        pos_ += 2;
      } else {
        read_escape(out);
      }
      continue;
    }
    if (c == '\n') return std::nullopt;
    out.push_back(c);
    ++pos_;
  }
  return std::nullopt;
}

std::optional<std::string_view> CssReader::parenthesised_argument() {
  const std::size_t start = pos_;
  int depth = 1;
  for (; !at_end(); ++pos_) {
    if (peek() == '\\') {
      ++pos_;
    } else if (peek() == '(') {
      ++depth;
    } else if (peek() == ')' && --depth == 0) {
      return text_.substr(start, pos_++ - start);
    }
  }
  return std::nullopt;
}

std::string CssReader::describe_here() const {
  if (at_end()) return "end of input";
  return "'" + std::string(utf8::first_chars(text_.substr(pos_), 1)) + "'";
}

}  // namespace tavrelo::inspect
