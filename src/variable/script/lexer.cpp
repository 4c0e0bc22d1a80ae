#include "variable/script/lexer.h"

#include <charconv>
#include <limits>
#include <optional>
#include <unordered_map>

#include "variable/script/utf8.h"

namespace tavrelo::variable::script {

namespace {

const std::unordered_map<std::string_view, TokenKind>& keywords() {
  static const std::unordered_map<std::string_view, TokenKind> table = {
      {"let", TokenKind::Let},         {"const", TokenKind::Const},     {"if", TokenKind::If},
      {"else", TokenKind::Else},       {"while", TokenKind::While},     {"loop", TokenKind::Loop},
      {"do", TokenKind::Do},           {"until", TokenKind::Until},     {"for", TokenKind::For},
      {"in", TokenKind::In},           {"break", TokenKind::Break},     {"continue", TokenKind::Continue},
      {"return", TokenKind::Return},   {"fn", TokenKind::Fn},           {"true", TokenKind::True},
      {"false", TokenKind::False},     {"switch", TokenKind::Switch},   {"throw", TokenKind::Throw},
      {"try", TokenKind::Try},         {"catch", TokenKind::Catch},     {"this", TokenKind::This},
      {"_", TokenKind::Underscore},
  };
  return table;
}

struct Symbol {
  std::string_view spelling;
  TokenKind kind;
};

// Longest spellings first, so that "**=" wins over "**" and "*".
constexpr Symbol kSymbols[] = {
    {"**=", TokenKind::StarStarEqual}, {"<<=", TokenKind::ShiftLeftEqual},
    {">>=", TokenKind::ShiftRightEqual}, {"..=", TokenKind::DotDotEqual},
    {"**", TokenKind::StarStar},       {"<<", TokenKind::ShiftLeft},     {">>", TokenKind::ShiftRight},
    {"&&", TokenKind::AmpAmp},         {"||", TokenKind::PipePipe},      {"??", TokenKind::QuestionQuestion},
    {"==", TokenKind::EqualEqual},     {"!=", TokenKind::BangEqual},     {"<=", TokenKind::LessEqual},
    {">=", TokenKind::GreaterEqual},   {"+=", TokenKind::PlusEqual},     {"-=", TokenKind::MinusEqual},
    {"*=", TokenKind::StarEqual},      {"/=", TokenKind::SlashEqual},    {"%=", TokenKind::PercentEqual},
    {"&=", TokenKind::AmpersandEqual}, {"|=", TokenKind::PipeEqual},     {"^=", TokenKind::CaretEqual},
    {"..", TokenKind::DotDot},         {"=>", TokenKind::FatArrow},      {"#{", TokenKind::MapStart},
    {"(", TokenKind::LeftParen},       {")", TokenKind::RightParen},     {"{", TokenKind::LeftBrace},
    {"}", TokenKind::RightBrace},      {"[", TokenKind::LeftBracket},    {"]", TokenKind::RightBracket},
    {",", TokenKind::Comma},           {";", TokenKind::Semicolon},      {":", TokenKind::Colon},
    {".", TokenKind::Dot},             {"+", TokenKind::Plus},           {"-", TokenKind::Minus},
    {"*", TokenKind::Star},            {"/", TokenKind::Slash},          {"%", TokenKind::Percent},
    {"&", TokenKind::Ampersand},       {"|", TokenKind::Pipe},           {"^", TokenKind::Caret},
    {"!", TokenKind::Bang},            {"=", TokenKind::Equal},          {"<", TokenKind::Less},
    {">", TokenKind::Greater},
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || is_digit(c); }

std::optional<unsigned> hex_digit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return std::nullopt;
}

// Reads the token at the lexer's position and moves the position past it.
class Reader {
 public:
  Reader(std::string_view source, std::size_t& offset, Position& position)
      : source_(source), offset_(offset), position_(position) {}

  Result<Token> read() {
    TAVRELO_TRY(skip_blank());
    Token token;
    token.position = position_;
    if (at_end()) return token;
    TAVRELO_TRY(read_token(token));
    return token;
  }

 private:
  bool at_end() const { return offset_ >= source_.size(); }
  char peek(std::size_t ahead = 0) const {
    return offset_ + ahead < source_.size() ? source_[offset_ + ahead] : '\0';
  }
  bool starts_with(std::string_view text) const { return source_.substr(offset_).starts_with(text); }

  // Moves past one character, keeping line and column up to date.
  char32_t advance() {
    const auto c = utf8::decode(source_, offset_);  // the source was checked to be UTF-8
    if (*c == U'\n') {
      ++position_.line;
      position_.column = 1;
    } else {
      ++position_.column;
    }
    return *c;
  }
  void advance_by(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) advance();
  }

  Error fail(const std::string& message, Position where) const { return error_at(message, where); }

  Status skip_blank() {
    while (!at_end()) {
      const char c = peek();
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        advance();
      } else if (starts_with("//")) {
        while (!at_end() && peek() != '\n') advance();
      } else if (starts_with("/*")) {
        TAVRELO_TRY(skip_block_comment());
      } else {
        break;
      }
    }
    return {};
  }

  // Block comments nest, so commenting out code that holds a comment works.
  Status skip_block_comment() {
    const Position start = position_;
    int depth = 0;
    do {
      if (at_end()) return fail("Unterminated block comment", start);
      if (starts_with("/*")) {
        advance_by(2);
        ++depth;
      } else if (starts_with("*/")) {
        advance_by(2);
        --depth;
      } else {
        advance();
      }
    } while (depth > 0);
    return {};
  }

  Status read_token(Token& token) {
    const char c = peek();
    if (is_digit(c)) return read_number(token);
    if (is_name_start(c)) return read_name(token);
    if (c == '"') return read_string(token);
    if (c == '\'') return read_char(token);
    if (c == '`') return read_back_tick(token);
    for (const Symbol& symbol : kSymbols) {
      if (starts_with(symbol.spelling)) {
        token.kind = symbol.kind;
        token.text = symbol.spelling;
        advance_by(symbol.spelling.size());
        return {};
      }
    }
    const Position where = position_;
    return fail("Unexpected character '" + utf8::encode(advance()) + "'", where);
  }

  Status read_name(Token& token) {
    const std::size_t begin = offset_;
    while (is_name_char(peek())) advance();
    token.text = source_.substr(begin, offset_ - begin);
    const auto keyword = keywords().find(token.text);
    token.kind = keyword != keywords().end() ? keyword->second : TokenKind::Identifier;
    return {};
  }

  // Digits of one base with "_" separators allowed between them.
  std::string read_digits(bool (*accepts)(char)) {
    std::string digits;
    while (accepts(peek()) || (peek() == '_' && !digits.empty())) {
      if (peek() != '_') digits += peek();
      advance();
    }
    return digits;
  }

  Status read_number(Token& token) {
    const Position start = position_;
    const std::size_t begin = offset_;
    if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'o' || peek(1) == 'b')) return read_radix_integer(token);
    std::string digits = read_digits(is_digit);
    bool is_float = false;
    if (peek() == '.' && is_digit(peek(1))) {
      is_float = true;
      advance();
      digits += '.' + read_digits(is_digit);
    }
    if ((peek() == 'e' || peek() == 'E') &&
        (is_digit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && is_digit(peek(2))))) {
      is_float = true;
      digits += 'e';
      advance();
      if (peek() == '+' || peek() == '-') digits += static_cast<char>(advance());
      digits += read_digits(is_digit);
    }
    token.text = source_.substr(begin, offset_ - begin);
    if (is_float) {
      token.kind = TokenKind::Float;
      std::from_chars(digits.data(), digits.data() + digits.size(), token.number);
      return {};
    }
    token.kind = TokenKind::Integer;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), token.integer);
    if (error != std::errc{}) return fail("Integer literal is too large: " + token.text, start);
    return {};
  }

  Status read_radix_integer(Token& token) {
    const Position start = position_;
    const std::size_t begin = offset_;
    const char marker = peek(1);
    advance_by(2);
    const int base = marker == 'x' ? 16 : marker == 'o' ? 8 : 2;
    auto accepts = base == 16 ? +[](char c) { return hex_digit(c).has_value(); }
                   : base == 8 ? +[](char c) { return c >= '0' && c <= '7'; }
                               : +[](char c) { return c == '0' || c == '1'; };
    const std::string digits = read_digits(accepts);
    token.kind = TokenKind::Integer;
    token.text = source_.substr(begin, offset_ - begin);
    if (digits.empty()) return fail("Invalid number: " + token.text, start);
    // Hexadecimal and binary literals may spell all 64 bits, as the language allows.
    std::uint64_t bits = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits, base);
    if (error != std::errc{}) return fail("Integer literal is too large: " + token.text, start);
    token.integer = static_cast<std::int64_t>(bits);
    return {};
  }

  Result<char32_t> read_hex_escape(std::size_t digits, Position where) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
      const auto digit = hex_digit(peek());
      if (!digit) return fail("Invalid escape sequence", where);
      value = value * 16 + *digit;
      advance();
    }
    if (!utf8::is_scalar(value)) return fail("Invalid Unicode character in escape sequence", where);
    return static_cast<char32_t>(value);
  }

  Result<char32_t> read_braced_escape(Position where) {
    advance();  // '{'
    std::uint32_t value = 0;
    std::size_t count = 0;
    while (peek() != '}') {
      const auto digit = hex_digit(peek());
      if (!digit || ++count > 6) return fail("Invalid escape sequence", where);
      value = value * 16 + *digit;
      advance();
    }
    advance();  // '}'
    if (count == 0 || !utf8::is_scalar(value)) return fail("Invalid Unicode character in escape sequence", where);
    return static_cast<char32_t>(value);
  }

  // After a backslash: the character it stands for, or nothing for a line continuation.
  Result<std::optional<char32_t>> read_escape() {
    const Position where = position_;
    advance();  // '\'
    if (at_end()) return fail("Invalid escape sequence", where);
    const char32_t c = advance();
    switch (c) {
      case U'n': return std::optional<char32_t>(U'\n');
      case U't': return std::optional<char32_t>(U'\t');
      case U'r': return std::optional<char32_t>(U'\r');
      case U'0': return std::optional<char32_t>(U'\0');
      case U'\\': case U'"': case U'\'': case U'`': return std::optional<char32_t>(c);
      case U'x': return wrap(read_hex_escape(2, where));
      case U'U': return wrap(read_hex_escape(8, where));
      case U'u': return wrap(peek() == '{' ? read_braced_escape(where) : read_hex_escape(4, where));
      case U'\r':
        if (peek() != '\n') break;
        advance();
        [[fallthrough]];
      case U'\n':  // a line continuation: the line break and the next line's indentation vanish
        while (peek() == ' ' || peek() == '\t') advance();
        return std::optional<char32_t>();
      default: break;
    }
    return fail("Invalid escape sequence '\\" + utf8::encode(c) + "'", where);
  }
  static Result<std::optional<char32_t>> wrap(Result<char32_t> result) {
    if (!result) return result.error();
    return std::optional<char32_t>(*result);
  }

  Status read_string(Token& token) {
    const Position start = position_;
    advance();  // '"'
    token.kind = TokenKind::String;
    while (true) {
      if (at_end() || peek() == '\n') return fail("Unterminated string", start);
      if (peek() == '"') break;
      if (peek() == '\\') {
        TAVRELO_ASSIGN_OR_RETURN(const auto c, read_escape());
        if (c) utf8::append(token.text, *c);
      } else {
        utf8::append(token.text, advance());
      }
    }
    advance();
    return {};
  }

  Status read_char(Token& token) {
    const Position start = position_;
    advance();  // '\''
    token.kind = TokenKind::Char;
    std::optional<char32_t> c;
    if (peek() == '\\') {
      TAVRELO_ASSIGN_OR_RETURN(c, read_escape());
    } else if (!at_end() && peek() != '\'' && peek() != '\n') {
      c = advance();
    }
    if (!c || peek() != '\'') return fail("Invalid character literal", start);
    advance();
    token.character = *c;
    token.text = utf8::encode(*c);
    return {};
  }

  // Skips a quoted literal inside an embedded expression, so that its braces are not counted.
  Status skip_quoted(char quote, Position start) {
    advance();
    while (!at_end() && peek() != quote) {
      if (peek() == '\\' && quote != '`') advance();
      if (!at_end()) advance();
    }
    if (at_end()) return fail("Unterminated string", start);
    advance();
    return {};
  }

  // Back-tick strings keep their text as written (newlines included) and embed `${expr}`.
  Status read_back_tick(Token& token) {
    const Position start = position_;
    advance();  // '`'
    token.kind = TokenKind::Interpolated;
    InterpolationPart literal;
    while (true) {
      if (at_end()) return fail("Unterminated string", start);
      if (peek() == '`') break;
      if (starts_with("${")) {
        if (!literal.text.empty()) token.parts.push_back(std::move(literal));
        literal = {};
        TAVRELO_TRY(read_embedded_expression(token));
      } else {
        utf8::append(literal.text, advance());
      }
    }
    advance();
    if (!literal.text.empty() || token.parts.empty()) token.parts.push_back(std::move(literal));
    return {};
  }

  Status read_embedded_expression(Token& token) {
    const Position start = position_;
    advance_by(2);  // "${"
    InterpolationPart part{true, {}, position_};
    const std::size_t begin = offset_;
    int depth = 1;
    while (true) {
      if (at_end()) return fail("Unterminated interpolation in string", start);
      const char c = peek();
      if (c == '"' || c == '\'' || c == '`') {
        TAVRELO_TRY(skip_quoted(c, position_));
        continue;
      }
      if (c == '{') ++depth;
      if (c == '}' && --depth == 0) break;
      advance();
    }
    part.text = source_.substr(begin, offset_ - begin);
    advance();  // '}'
    token.parts.push_back(std::move(part));
    return {};
  }

  std::string_view source_;
  std::size_t& offset_;
  Position& position_;
};

}  // namespace

Lexer::Lexer(std::string_view source, Position start) : source_(source), position_(start) {}

Result<Token> Lexer::next() { return Reader(source_, offset_, position_).read(); }

}  // namespace tavrelo::variable::script
