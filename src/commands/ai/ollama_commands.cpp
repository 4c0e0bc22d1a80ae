#include "commands/ai/ollama_commands.h"

#include <string>

#include "engine/selection_shorthand.h"
#include "ollama/ai_requests.h"
#include "ollama/client.h"
#include "ollama/security.h"
#include "ollama/snippet_metadata.h"
#include "services/assistant_chat/chat_history.h"

namespace tavrelo::commands {

namespace {

Result<Json> is_ollama_url_trusted(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string url, call.args.required<std::string>("url"));
  return Json(ollama::is_ollama_url_trusted(url));
}

Result<Json> cancel_ai_generation(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string request_id, call.args.required<std::string>("requestId"));
  TAVRELO_TRY(ollama::cancel_ai_generation(request_id));
  assistant_chat::invalidate_chat_history_cache();
  return Json(nullptr);
}

Result<Json> generate_snippet_metadata(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string content, call.args.required<std::string>("content"));
  TAVRELO_ASSIGN_OR_RETURN(std::string reply,
                           ollama::generate_snippet_metadata(ollama::get_ollama_client(), content));
  return Json(std::move(reply));
}

Result<Json> normalize_selected_shorthand_cmd(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::optional<std::string> text, call.args.optional<std::string>("text"));
  TAVRELO_TRY(engine::normalize_selected_shorthand(text, ollama::get_ollama_client()));
  return Json(nullptr);
}

}  // namespace

void register_ollama_commands(CommandRegistry& registry) {
  registry.add("is_ollama_url_trusted", is_ollama_url_trusted);
  registry.add("cancel_ai_generation", cancel_ai_generation);
  registry.add("generate_snippet_metadata", generate_snippet_metadata);
  registry.add("normalize_selected_shorthand_cmd", normalize_selected_shorthand_cmd);
}

}  // namespace tavrelo::commands
