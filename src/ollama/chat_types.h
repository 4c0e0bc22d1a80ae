#pragma once

#include <optional>
#include <string>
#include <vector>

#include "utils/json_record.h"

namespace tavrelo::ollama {

// One message of a chat request; `images` is left out of the JSON when absent.
struct ChatMessage {
  std::string role;
  std::string content;
  std::optional<std::vector<std::string>> images;

  bool operator==(const ChatMessage&) const = default;
};

Json chat_message_json(const ChatMessage& message);

// An earlier turn handed in by the caller, oldest first.
struct ChatTurn {
  std::string role;
  std::string content;
};

}  // namespace tavrelo::ollama

namespace tavrelo::json {

template <>
struct RecordTraits<ollama::ChatMessage> {
  using R = ollama::ChatMessage;
  static constexpr std::string_view name = "ChatMessage";
  static auto fields() {
    return std::make_tuple(field("role", &R::role), field("content", &R::content), field("images", &R::images));
  }
};

}  // namespace tavrelo::json
