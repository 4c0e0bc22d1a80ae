#include "commands/ai/companion_commands.h"

#include <cstdint>

#include "services/companion/companion_export.h"
#include "services/companion/companion_store.h"
#include "services/companion/companion_turn.h"
#include "services/companion/session_list.h"

namespace tavrelo::commands {

namespace {

constexpr std::int64_t kDefaultHistoryLimit = 100;

Result<Json> chat_with_companion(const CommandCall& call) {
  companion::CompanionTurnRequest request;
  TAVRELO_ASSIGN_OR_RETURN(request.session_id, call.args.required<std::string>("sessionId"));
  TAVRELO_ASSIGN_OR_RETURN(request.message, call.args.required<std::string>("message"));
  TAVRELO_ASSIGN_OR_RETURN(request.image_data, call.args.optional<std::string>("imageData"));
  TAVRELO_ASSIGN_OR_RETURN(request.request_id, call.args.required<std::string>("requestId"));
  TAVRELO_ASSIGN_OR_RETURN(std::string answer, companion::chat_with_companion(request));
  return Json(std::move(answer));
}

Result<Json> get_companion_sessions(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(auto sessions, companion::list_companion_sessions());
  return json::write_value(sessions);
}

Result<Json> get_companion_chat_history(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string session_id, call.args.required<std::string>("sessionId"));
  TAVRELO_ASSIGN_OR_RETURN(auto limit, call.args.optional<std::int64_t>("limit"));
  TAVRELO_ASSIGN_OR_RETURN(auto messages,
                           companion::load_companion_history(session_id, limit.value_or(kDefaultHistoryLimit)));
  Json answer = Json::array();
  for (auto& message : messages) answer.push_back(Json::array({std::move(message.role), std::move(message.content)}));
  return answer;
}

Result<Json> clear_companion_chat_history(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string session_id, call.args.required<std::string>("sessionId"));
  TAVRELO_TRY(companion::clear_companion_session(session_id));
  return Json(nullptr);
}

Result<Json> clean_old_companion_history(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::uint32_t days, call.args.required<std::uint32_t>("days"));
  TAVRELO_TRY(companion::prune_companion_history(days));
  return Json(nullptr);
}

Result<Json> export_companion_session(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string session_id, call.args.required<std::string>("sessionId"));
  TAVRELO_ASSIGN_OR_RETURN(std::string path, companion::export_companion_session(session_id));
  return Json(std::move(path));
}

}  // namespace

void register_companion_commands(CommandRegistry& registry) {
  registry.add("chat_with_companion", chat_with_companion);
  registry.add("get_companion_sessions_cmd", get_companion_sessions);
  registry.add("get_ai_companion_sessions_cmd", get_companion_sessions);
  registry.add("get_companion_chat_history_cmd", get_companion_chat_history);
  registry.add("clear_companion_chat_history_cmd", clear_companion_chat_history);
  registry.add("clean_old_companion_history_cmd", clean_old_companion_history);
  registry.add("export_companion_session_cmd", export_companion_session);
}

}  // namespace tavrelo::commands
