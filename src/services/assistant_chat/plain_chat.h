#pragma once

#include <string>
#include <vector>

#include "ollama/chat_types.h"
#include "utils/result.h"

namespace tavrelo::assistant_chat {

inline constexpr std::string_view kPlainChatSystemPrompt = "You are a helpful AI Assistant.";

struct PlainChatRequest {
  std::string prompt;
  std::vector<ollama::ChatTurn> history;  // from the caller, oldest first
  std::string request_id;
};

// A chat turn without the assistant's context: the caller's conversation, a one-line system
// prompt, the reply stored, returned and sent once as a finished "ai-chat-stream-chunk".
// Storage failures are ignored; the history cache is left alone.
Result<std::string> run_plain_chat(const PlainChatRequest& request);

}  // namespace tavrelo::assistant_chat
