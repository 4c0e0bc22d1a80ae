#include "commands/ai/assistant_chat_commands.h"

#include <string>
#include <vector>

#include "services/assistant_chat/assistant_turn.h"
#include "services/assistant_chat/chat_history.h"
#include "services/assistant_chat/hub_sources.h"
#include "services/assistant_chat/plain_chat.h"

namespace tavrelo::commands {

namespace {

// One element of the plain chat's `history`.
struct ChatMessagePayload {
  std::string role;
  std::string content;
};

}  // namespace

}  // namespace tavrelo::commands

namespace tavrelo::json {
template <>
struct RecordTraits<commands::ChatMessagePayload> {
  using R = commands::ChatMessagePayload;
  static constexpr std::string_view name = "ChatMessagePayload";
  static auto fields() { return std::make_tuple(field("role", &R::role), field("content", &R::content)); }
};
}  // namespace tavrelo::json

namespace tavrelo::commands {

namespace {

Result<Json> chat_with_ai(const CommandCall& call) {
  assistant_chat::AssistantTurnRequest request;
  TAVRELO_ASSIGN_OR_RETURN(request.message, call.args.required<std::string>("message"));
  TAVRELO_ASSIGN_OR_RETURN(request.image_data, call.args.optional<std::string>("imageData"));
  TAVRELO_ASSIGN_OR_RETURN(request.request_id, call.args.required<std::string>("requestId"));
  TAVRELO_ASSIGN_OR_RETURN(std::string reply,
                           assistant_chat::run_assistant_turn(request, assistant_chat::default_hub_sources()));
  return Json(std::move(reply));
}

Result<Json> stream_ai_chat(const CommandCall& call) {
  assistant_chat::PlainChatRequest request;
  TAVRELO_ASSIGN_OR_RETURN(request.prompt, call.args.required<std::string>("prompt"));
  // Accepted for the page's sake; the model is the configured one.
  TAVRELO_ASSIGN_OR_RETURN(auto model, call.args.optional<std::string>("model"));
  (void)model;
  TAVRELO_ASSIGN_OR_RETURN(auto history, call.args.required<std::vector<ChatMessagePayload>>("history"));
  TAVRELO_ASSIGN_OR_RETURN(request.request_id, call.args.required<std::string>("requestId"));
  for (auto& message : history) request.history.push_back({std::move(message.role), std::move(message.content)});
  TAVRELO_ASSIGN_OR_RETURN(std::string reply, assistant_chat::run_plain_chat(request));
  return Json(std::move(reply));
}

Result<Json> get_chat_history(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(auto entries, assistant_chat::get_cached_chat_history());
  Json list = Json::array();
  for (auto& [role, content] : entries) list.push_back(Json::array({std::move(role), std::move(content)}));
  return list;
}

Result<Json> clear_chat_history(const CommandCall&) {
  TAVRELO_TRY(assistant_chat::clear_chat_history());
  return Json(nullptr);
}

}  // namespace

void register_assistant_chat_commands(CommandRegistry& registry) {
  registry.add("chat_with_ai", chat_with_ai);
  registry.add("stream_ai_chat_cmd", stream_ai_chat);
  registry.add("get_chat_history_cmd", get_chat_history);
  registry.add("clear_chat_history_cmd", clear_chat_history);
}

}  // namespace tavrelo::commands
