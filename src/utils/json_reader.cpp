#include "utils/json_reader.h"

#include "utils/json_value_text.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tavrelo::json {

namespace {

enum class RepeatedKeys { last_value_wins, all_kept };

// Appends a member even when its key is already there (the object's map allows that through
// its underlying list; lookups then find the first).
void append_member(Json& object, std::string key, Json value) {
  auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
  members.emplace_back(std::move(key), std::move(value));
}

Result<Json> read_any(Reader& reader, RepeatedKeys repeats) {
  const Token& token = reader.next();
  switch (token.kind) {
    case Token::Kind::Null:
      return Json(nullptr);
    case Token::Kind::Boolean:
      return Json(token.boolean);
    case Token::Kind::Integer:
      return Json(token.integer);
    case Token::Kind::Unsigned:
      return Json(token.unsigned_integer);
    case Token::Kind::Float:
      return Json(token.floating);
    case Token::Kind::String:
      return Json(token.text);
    case Token::Kind::BeginArray: {
      Json array = Json::array();
      while (reader.peek().kind != Token::Kind::EndArray) {
        TAVRELO_ASSIGN_OR_RETURN(Json item, read_any(reader, repeats));
        array.push_back(std::move(item));
      }
      reader.next();
      return array;
    }
    case Token::Kind::BeginObject: {
      Json object = Json::object();
      while (reader.peek().kind != Token::Kind::EndObject) {
        std::string key = reader.next().text;
        TAVRELO_ASSIGN_OR_RETURN(Json value, read_any(reader, repeats));
        if (repeats == RepeatedKeys::all_kept) {
          append_member(object, std::move(key), std::move(value));
        } else {
          object[key] = std::move(value);
        }
      }
      reader.next();
      return object;
    }
    case Token::Kind::Key:
    case Token::Kind::EndObject:
    case Token::Kind::EndArray:
      break;
  }
  return reader.fail("expected value", token);
}

}  // namespace

Reader::Reader(Tokens tokens, std::string_view source) : tokens_(std::move(tokens)), source_(source) {}

const Token& Reader::peek() const {
  assert(cursor_ < tokens_.size());
  return tokens_[cursor_];
}

const Token& Reader::next() {
  assert(cursor_ < tokens_.size());
  return tokens_[cursor_++];
}

void Reader::skip_value() {
  std::size_t open = 0;
  do {
    switch (next().kind) {
      case Token::Kind::BeginObject:
      case Token::Kind::BeginArray:
        ++open;
        break;
      case Token::Kind::EndObject:
      case Token::Kind::EndArray:
        --open;
        break;
      default:
        break;
    }
  } while (open > 0);
}

Error Reader::invalid_type(const Token& found, std::string_view expected) const {
  return fail("invalid type: " + describe_unexpected(found) + ", expected " + std::string(expected), found);
}

Error Reader::invalid_value(const Token& found, std::string_view expected) const {
  return fail("invalid value: " + describe_unexpected(found) + ", expected " + std::string(expected), found);
}

Error Reader::fail(std::string message, const Token& at) const {
  if (at.end != Token::kNoPosition) message += describe_position(source_, at.end);
  return Error(std::move(message));
}

std::string describe_unexpected(const Token& token) {
  switch (token.kind) {
    case Token::Kind::Null:
      return "null";
    case Token::Kind::Boolean:
      return token.boolean ? "boolean `true`" : "boolean `false`";
    case Token::Kind::Integer:
      return "integer `" + std::to_string(token.integer) + "`";
    case Token::Kind::Unsigned:
      return "integer `" + std::to_string(token.unsigned_integer) + "`";
    case Token::Kind::Float:
      return "floating point `" + float_text(token.floating) + "`";
    case Token::Kind::String:
      return "string " + quoted_text(token.text);
    case Token::Kind::BeginObject:
      return "map";
    case Token::Kind::BeginArray:
      return "sequence";
    case Token::Kind::Key:
    case Token::Kind::EndObject:
    case Token::Kind::EndArray:
      break;
  }
  return "end of value";
}

Result<Json> parse(std::string_view text) {
  return read_text<Json>(text);
}

Result<Json> parse_keeping_repeated_keys(std::string_view text) {
  TAVRELO_ASSIGN_OR_RETURN(Tokens tokens, tokenize_text(text));
  Reader reader(std::move(tokens), text);
  return read_any(reader, RepeatedKeys::all_kept);
}

Result<bool> Decoder<bool>::decode(Reader& reader) {
  const Token& token = reader.next();
  if (token.kind != Token::Kind::Boolean) return reader.invalid_type(token, expected());
  return token.boolean;
}

Result<std::string> Decoder<std::string>::decode(Reader& reader) {
  const Token& token = reader.next();
  if (token.kind != Token::Kind::String) return reader.invalid_type(token, expected());
  return token.text;
}

Result<Json> Decoder<Json>::decode(Reader& reader) {
  return read_any(reader, RepeatedKeys::last_value_wins);
}

}  // namespace tavrelo::json
