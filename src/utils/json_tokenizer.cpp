#include <algorithm>
#include <iterator>

#include "utils/json_token.h"

namespace tavrelo::json {

namespace {

// An input iterator over the text that publishes how far the parser has read, so that each
// event can be given the position just past its token.
class TrackingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackingIterator(const char* begin, const char* at, std::size_t* consumed)
      : begin_(begin), at_(at), consumed_(consumed) {}

  reference operator*() const { return *at_; }
  TrackingIterator& operator++() {
    ++at_;
    *consumed_ = static_cast<std::size_t>(at_ - begin_);
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackingIterator& other) const { return at_ == other.at_; }

 private:
  const char* begin_;
  const char* at_;
  std::size_t* consumed_;
};

bool is_number_character(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The parser's own description without the text it last read: error texts must not repeat the
// document's content.
std::string describe_syntax_error(const nlohmann::detail::exception& error) {
  std::string message = error.what();
  if (error.id == 406) return "number out of range";
  constexpr std::string_view kLead = "syntax error while parsing ";
  if (auto lead = message.find(kLead); lead != std::string::npos) message.erase(0, lead);
  constexpr std::string_view kLastRead = "; last read: '";
  if (auto last_read = message.find(kLastRead); last_read != std::string::npos) {
    auto expected = message.find("'; expected ", last_read + kLastRead.size());
    message.erase(last_read, expected == std::string::npos ? std::string::npos : expected + 1 - last_read);
  }
  return message;
}

class TokenCollector {
 public:
  TokenCollector(std::string_view text, const std::size_t& consumed) : text_(text), consumed_(consumed) {}

  bool null() { return scalar(Token{.kind = Token::Kind::Null}); }
  bool boolean(bool value) { return scalar(Token{.kind = Token::Kind::Boolean, .boolean = value}); }
  bool number_integer(Json::number_integer_t value) {
    return number(Token{.kind = Token::Kind::Integer, .integer = value});
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    return number(Token{.kind = Token::Kind::Unsigned, .unsigned_integer = value});
  }
  bool number_float(Json::number_float_t value, const Json::string_t&) {
    return number(Token{.kind = Token::Kind::Float, .floating = value});
  }
  bool string(Json::string_t& value) {
    return scalar(Token{.kind = Token::Kind::String, .text = std::move(value)});
  }
  bool binary(Json::binary_t&) { return false; }
  bool key(Json::string_t& value) {
    push(Token{.kind = Token::Kind::Key, .text = std::move(value)});
    return true;
  }
  bool start_object(std::size_t) { return open(Token::Kind::BeginObject); }
  bool end_object() { return close(Token::Kind::EndObject); }
  bool start_array(std::size_t) { return open(Token::Kind::BeginArray); }
  bool end_array() { return close(Token::Kind::EndArray); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
    if (!error_.empty()) return false;
    const std::size_t offset = std::min(position, text_.size());
    error_ = (complete_ ? std::string("trailing characters") : describe_syntax_error(error)) +
             describe_position(text_, offset);
    return false;
  }

  Result<Tokens> finish(bool parsed) && {
    if (!parsed) return Error(error_.empty() ? "invalid JSON" : error_);
    return std::move(tokens_);
  }

 private:
  bool scalar(Token token) {
    push(std::move(token));
    if (depth_ == 0) complete_ = true;
    return true;
  }
  // The lexer reads one character past a number before the event; the token ends before it.
  bool number(Token token) {
    push(std::move(token));
    auto& end = tokens_.back().end;
    if (end > 0 && end <= text_.size() && !is_number_character(text_[end - 1])) --end;
    if (depth_ == 0) complete_ = true;
    return true;
  }
  bool open(Token::Kind kind) {
    if (++depth_ > kMaxDepth) {
      error_ = "recursion limit exceeded" + describe_position(text_, consumed_);
      return false;
    }
    push(Token{.kind = kind});
    return true;
  }
  bool close(Token::Kind kind) {
    push(Token{.kind = kind});
    if (--depth_ == 0) complete_ = true;
    return true;
  }
  void push(Token token) {
    token.end = consumed_;
    tokens_.push_back(std::move(token));
  }

  std::string_view text_;
  const std::size_t& consumed_;
  Tokens tokens_;
  std::size_t depth_ = 0;
  bool complete_ = false;
  std::string error_;
};

Status append_value(const Json& value, std::size_t depth, Tokens& out) {
  using Kind = Token::Kind;
  switch (value.type()) {
    case Json::value_t::null:
      out.push_back(Token{.kind = Kind::Null});
      return {};
    case Json::value_t::boolean:
      out.push_back(Token{.kind = Kind::Boolean, .boolean = value.get<bool>()});
      return {};
    case Json::value_t::number_integer:
      out.push_back(Token{.kind = Kind::Integer, .integer = value.get<std::int64_t>()});
      return {};
    case Json::value_t::number_unsigned:
      out.push_back(Token{.kind = Kind::Unsigned, .unsigned_integer = value.get<std::uint64_t>()});
      return {};
    case Json::value_t::number_float:
      out.push_back(Token{.kind = Kind::Float, .floating = value.get<double>()});
      return {};
    case Json::value_t::string:
      out.push_back(Token{.kind = Kind::String, .text = value.get<std::string>()});
      return {};
    case Json::value_t::object:
    case Json::value_t::array: {
      if (depth + 1 > kMaxDepth) return Error("recursion limit exceeded");
      const bool is_object = value.is_object();
      out.push_back(Token{.kind = is_object ? Kind::BeginObject : Kind::BeginArray});
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (is_object) out.push_back(Token{.kind = Kind::Key, .text = it.key()});
        TAVRELO_TRY(append_value(*it, depth + 1, out));
      }
      out.push_back(Token{.kind = is_object ? Kind::EndObject : Kind::EndArray});
      return {};
    }
    case Json::value_t::binary:
    case Json::value_t::discarded:
      break;
  }
  return Error("unsupported JSON value");
}

}  // namespace

std::string describe_position(std::string_view source, std::size_t offset) {
  offset = std::min(offset, source.size());
  const auto before = source.substr(0, offset);
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  const auto line_start = before.rfind('\n');
  const auto column = line_start == std::string_view::npos ? offset : offset - line_start - 1;
  return " at line " + std::to_string(line) + " column " + std::to_string(column);
}

Result<Tokens> tokenize_text(std::string_view text) {
  std::size_t consumed = 0;
  TokenCollector collector(text, consumed);
  TrackingIterator first(text.data(), text.data(), &consumed);
  TrackingIterator last(text.data(), text.data() + text.size(), &consumed);
  const bool parsed = Json::sax_parse(first, last, &collector);
  return std::move(collector).finish(parsed);
}

Result<Tokens> tokenize_value(const Json& value) {
  Tokens tokens;
  TAVRELO_TRY(append_value(value, 0, tokens));
  return tokens;
}

}  // namespace tavrelo::json
