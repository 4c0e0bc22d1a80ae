#include "commands/router/args.h"

#include <utility>

namespace tavrelo::commands {

Args::Args(std::string command, Payload payload, std::string source_text)
    : command_(std::move(command)), payload_(std::move(payload)), source_text_(std::move(source_text)) {}

namespace {

// The index just past the value that starts at `start`.
std::size_t end_of_value(const json::Tokens& tokens, std::size_t start) {
  std::size_t depth = 0;
  std::size_t at = start;
  do {
    const auto kind = tokens[at].kind;
    if (kind == json::Token::Kind::BeginObject || kind == json::Token::Kind::BeginArray) ++depth;
    if (kind == json::Token::Kind::EndObject || kind == json::Token::Kind::EndArray) --depth;
    ++at;
  } while (depth > 0 && at < tokens.size());
  return at;
}

}  // namespace

std::optional<json::Tokens> Args::written_tokens(std::string_view key, const Json& value) const {
  if (source_text_.empty() || !value.is_structured()) return std::nullopt;
  Result<json::Tokens> tokens = json::tokenize_text(source_text_);
  if (!tokens || tokens->empty() || tokens->front().kind != json::Token::Kind::BeginObject)
    return std::nullopt;
  std::optional<std::pair<std::size_t, std::size_t>> found;
  std::size_t at = 1;
  while (at < tokens->size() && (*tokens)[at].kind == json::Token::Kind::Key) {
    const bool wanted = (*tokens)[at].text == key;
    const std::size_t end = end_of_value(*tokens, at + 1);
    if (wanted) found = std::pair{at + 1, end};
    at = end;
  }
  if (!found) return std::nullopt;
  json::Tokens written(tokens->begin() + static_cast<std::ptrdiff_t>(found->first),
                       tokens->begin() + static_cast<std::ptrdiff_t>(found->second));
  // Errors name no position, as for a parsed value.
  for (json::Token& token : written) token.end = json::Token::kNoPosition;
  return written;
}

Result<const Json*> Args::member_for(std::string_view key) const {
  const Json* object = std::get_if<Json>(&payload_);
  if (object == nullptr) {
    return argument_error(key, "command " + command_ + " expected a value for key " + std::string(key) +
                                   " but the IPC call used a bytes payload");
  }
  if (!object->is_object()) return static_cast<const Json*>(nullptr);
  const auto member = object->find(key);
  if (member == object->end()) return static_cast<const Json*>(nullptr);
  return &*member;
}

Error Args::missing_key(std::string_view key) const {
  return argument_error(key, "command " + command_ + " missing required key " + std::string(key));
}

Error Args::argument_error(std::string_view key, std::string_view inner) const {
  return Error{"invalid args `" + std::string(key) + "` for command `" + command_ +
               "`: " + std::string(inner)};
}

}  // namespace tavrelo::commands
