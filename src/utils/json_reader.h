#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "utils/json.h"
#include "utils/json_token.h"
#include "utils/result.h"

// Strict reading of JSON into typed values, with the error texts that reach the pages:
// "missing field `uuid`", "duplicate field `name`", "unknown variant `X`, expected `A` or `B`",
// "invalid type: string \"x\", expected a boolean", "invalid value: integer `-1`, expected u64",
// "invalid length 3, expected struct Group with 9 elements", "trailing characters". Reading
// from text appends the position (" at line 1 column 20"); reading a parsed value does not.
namespace tavrelo::json {

class Reader;

// How a type is read. Specialise with
//   static std::string expected();               // "a boolean", "u32", "struct Snippet" ...
//   static Result<T> decode(Reader& reader);     // consumes exactly one value
template <typename T>
struct Decoder;

// A cursor over the tokens of one document.
class Reader {
 public:
  explicit Reader(Tokens tokens, std::string_view source = {});

  const Token& peek() const;
  const Token& next();

  // Skips one whole value (nested objects and arrays included).
  void skip_value();

  // "invalid type: <what `found` is>, expected <expected>", positioned at `found`.
  Error invalid_type(const Token& found, std::string_view expected) const;
  // "invalid value: <what `found` is>, expected <expected>", positioned at `found`.
  Error invalid_value(const Token& found, std::string_view expected) const;
  // `message`, positioned just past `at` when the document came from text.
  Error fail(std::string message, const Token& at) const;

 private:
  Tokens tokens_;
  std::size_t cursor_ = 0;
  std::string_view source_;
};

// How a value is named in "invalid type" texts: "null", "boolean `true`", "integer `5`",
// "floating point `1.5`", "string \"abc\"", "map", "sequence".
std::string describe_unexpected(const Token& token);

template <typename T>
Result<T> read_value_from(Reader& reader) {
  return Decoder<T>::decode(reader);
}

// Reads a whole JSON text as a T.
template <typename T>
Result<T> read_text(std::string_view text) {
  TAVRELO_ASSIGN_OR_RETURN(Tokens tokens, tokenize_text(text));
  Reader reader(std::move(tokens), text);
  return Decoder<T>::decode(reader);
}

// Reads an already parsed value as a T.
template <typename T>
Result<T> read_value(const Json& value) {
  TAVRELO_ASSIGN_OR_RETURN(Tokens tokens, tokenize_value(value));
  Reader reader(std::move(tokens));
  return Decoder<T>::decode(reader);
}

// Parses a JSON text (strictly: one value, white space around it, nesting limit). A key given
// twice keeps its first position and its last value.
Result<Json> parse(std::string_view text);

// The same, but a key given twice is kept twice, as written (lookups find the first), so that a
// record read from the value later refuses it: how command arguments are read.
Result<Json> parse_keeping_repeated_keys(std::string_view text);

// ----- primitive decoders -----

template <>
struct Decoder<bool> {
  static std::string expected() { return "a boolean"; }
  static Result<bool> decode(Reader& reader);
};

template <>
struct Decoder<std::string> {
  static std::string expected() { return "a string"; }
  static Result<std::string> decode(Reader& reader);
};

template <>
struct Decoder<Json> {
  static std::string expected() { return "any valid JSON value"; }
  static Result<Json> decode(Reader& reader);
};

template <typename I>
requires std::integral<I> &&(!std::same_as<I, bool>)struct Decoder<I> {
  static std::string expected() { return (std::is_signed_v<I> ? "i" : "u") + std::to_string(8 * sizeof(I)); }
  static Result<I> decode(Reader& reader) {
    const Token& token = reader.next();
    using Limits = std::numeric_limits<I>;
    if (token.kind == Token::Kind::Unsigned) {
      if (token.unsigned_integer > static_cast<std::uint64_t>(Limits::max()))
        return reader.invalid_value(token, expected());
      return static_cast<I>(token.unsigned_integer);
    }
    if (token.kind == Token::Kind::Integer) {
      if constexpr (std::is_unsigned_v<I>) {
        if (token.integer < 0) return reader.invalid_value(token, expected());
        if (static_cast<std::uint64_t>(token.integer) > static_cast<std::uint64_t>(Limits::max()))
          return reader.invalid_value(token, expected());
      } else {
        if (token.integer < static_cast<std::int64_t>(Limits::min()) ||
            token.integer > static_cast<std::int64_t>(Limits::max()))
          return reader.invalid_value(token, expected());
      }
      return static_cast<I>(token.integer);
    }
    return reader.invalid_type(token, expected());
  }
};

// A number the type cannot hold (1e300 as f32) is refused rather than stored as infinity, which
// would be written back as text no number field reads.
template <typename F>
requires std::floating_point<F>
struct Decoder<F> {
  static std::string expected() { return "f" + std::to_string(8 * sizeof(F)); }
  static Result<F> decode(Reader& reader) {
    const Token& token = reader.next();
    F value;
    switch (token.kind) {
      case Token::Kind::Float:
        value = static_cast<F>(token.floating);
        break;
      case Token::Kind::Integer:
        value = static_cast<F>(token.integer);
        break;
      case Token::Kind::Unsigned:
        value = static_cast<F>(token.unsigned_integer);
        break;
      default:
        return reader.invalid_type(token, expected());
    }
    if (!std::isfinite(value)) return reader.invalid_value(token, expected());
    return value;
  }
};

// Null reads as absent; anything else as the inner type.
template <typename T>
struct Decoder<std::optional<T>> {
  static std::string expected() { return Decoder<T>::expected(); }
  static Result<std::optional<T>> decode(Reader& reader) {
    if (reader.peek().kind == Token::Kind::Null) {
      reader.next();
      return std::optional<T>{};
    }
    TAVRELO_ASSIGN_OR_RETURN(T value, Decoder<T>::decode(reader));
    return std::optional<T>(std::move(value));
  }
};

template <typename T>
struct Decoder<std::vector<T>> {
  static std::string expected() { return "a sequence"; }
  static Result<std::vector<T>> decode(Reader& reader) {
    const Token& open = reader.next();
    if (open.kind != Token::Kind::BeginArray) return reader.invalid_type(open, expected());
    std::vector<T> items;
    while (reader.peek().kind != Token::Kind::EndArray) {
      TAVRELO_ASSIGN_OR_RETURN(T item, Decoder<T>::decode(reader));
      items.push_back(std::move(item));
    }
    reader.next();
    return items;
  }
};

// An object with any keys; a key given twice keeps its last value.
template <typename T>
struct Decoder<std::map<std::string, T>> {
  static std::string expected() { return "a map"; }
  static Result<std::map<std::string, T>> decode(Reader& reader) {
    const Token& open = reader.next();
    if (open.kind != Token::Kind::BeginObject) return reader.invalid_type(open, expected());
    std::map<std::string, T> entries;
    while (reader.peek().kind != Token::Kind::EndObject) {
      std::string key = reader.next().text;
      TAVRELO_ASSIGN_OR_RETURN(T value, Decoder<T>::decode(reader));
      entries.insert_or_assign(std::move(key), std::move(value));
    }
    reader.next();
    return entries;
  }
};

// A two-element array, as a tuple of size 2.
template <typename A, typename B>
struct Decoder<std::pair<A, B>> {
  static std::string expected() { return "a tuple of size 2"; }
  static Result<std::pair<A, B>> decode(Reader& reader) {
    const Token& open = reader.next();
    if (open.kind != Token::Kind::BeginArray) return reader.invalid_type(open, expected());
    if (reader.peek().kind == Token::Kind::EndArray)
      return reader.fail("invalid length 0, expected " + expected(), reader.next());
    TAVRELO_ASSIGN_OR_RETURN(A first, Decoder<A>::decode(reader));
    if (reader.peek().kind == Token::Kind::EndArray)
      return reader.fail("invalid length 1, expected " + expected(), reader.next());
    TAVRELO_ASSIGN_OR_RETURN(B second, Decoder<B>::decode(reader));
    if (reader.peek().kind != Token::Kind::EndArray) return reader.fail("trailing characters", reader.peek());
    reader.next();
    return std::pair<A, B>(std::move(first), std::move(second));
  }
};

}  // namespace tavrelo::json
