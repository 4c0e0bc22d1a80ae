#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ollama/ai_requests.h"
#include "ollama/chat_types.h"
#include "ollama/client.h"
#include "utils/result.h"

namespace tavrelo::ollama {

// The log target of the model calls that pick and fall back between models.
inline constexpr std::string_view kOrchestratorTarget = "tavrelo_lib::services::llm_orchestrator";

struct ChatInput {
  std::string system_prompt;
  std::string user_message;
  std::optional<std::string> image;  // a data URL or bare base64
  std::optional<float> temperature;
  std::optional<float> top_p;
  std::vector<ChatTurn> history;  // oldest first
};

// One POST /api/chat (stream false) with `model`. The cancel flag aborts the transfer.
Result<ChatMessage> send_chat(const OllamaClient& client, const std::string& model,
                              const std::vector<ChatMessage>& messages, const Json& options, const CancelFlag& cancel);

// The chat under the context budget with the configured text model, retried once with another
// installed model on failure. Setting `cancel` ends it within about 50 ms with
// "AI generation cancelled by user". Blocking.
Result<ChatMessage> chat_with_fallback(const ChatInput& input, const CancelFlag& cancel);
// The same with a given client, for callers and tests that hold one.
Result<ChatMessage> chat_with_fallback(const OllamaClient& client, const ChatInput& input, const CancelFlag& cancel);

// The first installed model that is neither an embedding model nor the shorthand model, else the
// first listed; none for an empty list.
std::optional<std::string> choose_fallback_model(const std::vector<std::string>& installed);

}  // namespace tavrelo::ollama
