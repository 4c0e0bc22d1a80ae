#include "commands/ollama_commands.h"

#include <string>

#include "ollama/ai_requests.h"
#include "ollama/security.h"

namespace tavrelo::commands {

namespace {

Result<Json> is_ollama_url_trusted(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string url, call.args.required<std::string>("url"));
  return Json(ollama::is_ollama_url_trusted(url));
}

Result<Json> cancel_ai_generation(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string request_id, call.args.required<std::string>("requestId"));
  TAVRELO_TRY(ollama::cancel_ai_generation(request_id));
  return Json(nullptr);
}

}  // namespace

void register_ollama_commands(CommandRegistry& registry) {
  registry.add("is_ollama_url_trusted", is_ollama_url_trusted);
  registry.add("cancel_ai_generation", cancel_ai_generation);
}

}  // namespace tavrelo::commands
