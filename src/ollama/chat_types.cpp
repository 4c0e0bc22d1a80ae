#include "ollama/chat_types.h"

namespace tavrelo::ollama {

Json chat_message_json(const ChatMessage& message) {
  Json object = Json::object();
  object["role"] = message.role;
  object["content"] = message.content;
  if (message.images) object["images"] = *message.images;
  return object;
}

}  // namespace tavrelo::ollama
