#include "ollama/chat.h"

#include <algorithm>
#include <cctype>

#include "ollama/context_budget.h"
#include "ollama/models.h"
#include "ollama/transport.h"
#include "utils/ascii.h"
#include "utils/json_writer.h"
#include "utils/log.h"

namespace tavrelo::ollama {

namespace {

struct ChatResponse {
  ChatMessage message;
  bool done = false;
};

}  // namespace
}  // namespace tavrelo::ollama

namespace tavrelo::json {

template <>
struct RecordTraits<ollama::ChatResponse> {
  using R = ollama::ChatResponse;
  static constexpr std::string_view name = "ChatResponse";
  static auto fields() { return std::make_tuple(field("message", &R::message), field("done", &R::done)); }
};

}  // namespace tavrelo::json

namespace tavrelo::ollama {

namespace {

Json chat_options(const ChatInput& input) {
  Json options = Json::object();
  options["num_ctx"] = kChatContextSize;
  if (input.temperature) options["temperature"] = json::float32_number(*input.temperature);
  if (input.top_p) options["top_p"] = json::float32_number(*input.top_p);
  return options;
}

void log_request_size(const std::vector<ChatMessage>& messages) {
  std::size_t tokens = 0;
  for (const auto& message : messages) tokens += token_count(message.content) + kMessageOverhead;
  log::info(kOrchestratorTarget, "[LLM] Request with " + std::to_string(messages.size()) + " messages, ~" +
                                     std::to_string(tokens) +
                                     " tokens. Budgeted context: " + std::to_string(kChatContextSize));
}

}  // namespace

Result<ChatMessage> send_chat(const OllamaClient& client, const std::string& model,
                              const std::vector<ChatMessage>& messages, const Json& options, const CancelFlag& cancel) {
  Json body = Json::object();
  body["model"] = model;
  Json list = Json::array();
  for (const auto& message : messages) list.push_back(chat_message_json(message));
  body["messages"] = std::move(list);
  body["stream"] = false;
  body["options"] = options;
  body["keep_alive"] = resolve_keep_alive();

  CallOptions call;
  call.abort = cancel;
  auto reply = call_server(client, "POST", "/api/chat", body, call);
  if (cancel.aborted()) return Error(std::string(kAiGenerationCancelled));
  if (!reply.ok()) return reply.error();
  TAVRELO_ASSIGN_OR_RETURN(ChatResponse response, decode_reply<ChatResponse>(reply.value()));
  return std::move(response.message);
}

std::optional<std::string> choose_fallback_model(const std::vector<std::string>& installed) {
  static constexpr std::string_view kSkipped[] = {"embed", "nomic", "bge", "tavrelo-qwen", "tavrelo_qwen"};
  for (const auto& name : installed) {
    const std::string lowered = ascii::lower(name);
    const bool skipped = std::any_of(std::begin(kSkipped), std::end(kSkipped), [&](std::string_view part) {
      return lowered.find(part) != std::string::npos;
    });
    if (!skipped) return name;
  }
  if (installed.empty()) return std::nullopt;
  return installed.front();
}

Result<ChatMessage> chat_with_fallback(const ChatInput& input, const CancelFlag& cancel) {
  if (cancel.aborted()) return Error(std::string(kAiGenerationCancelled));
  return chat_with_fallback(get_ollama_client(), input, cancel);
}

Result<ChatMessage> chat_with_fallback(const OllamaClient& client, const ChatInput& input, const CancelFlag& cancel) {
  if (cancel.aborted()) return Error(std::string(kAiGenerationCancelled));
  const Json options = chat_options(input);
  const auto messages = assemble_chat_messages(input.system_prompt, input.user_message, input.image, input.history);
  log_request_size(messages);

  auto first = send_chat(client, client.text_model, messages, options, cancel);
  if (first.ok() || cancel.aborted()) return first;
  log::warn(kOrchestratorTarget, "[LLM Orchestrator] Chat failed with model '" + client.text_model +
                                     "': " + first.error_text() + ". Attempting fallback...");
  const auto fallback = choose_fallback_model(installed_model_names(client));
  if (!fallback) return first;
  log::info(kOrchestratorTarget, "[LLM Orchestrator] Falling back to model '" + *fallback + "'");
  return send_chat(client, *fallback, messages, options, cancel);
}

}  // namespace tavrelo::ollama
