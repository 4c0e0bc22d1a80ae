#include "commands/ai/ghost_text_commands.h"

#include <optional>
#include <string>

#include "services/ghost_text/ghost_accept.h"
#include "services/ghost_text/ghost_state.h"
#include "services/ghost_text/ghost_suggestion.h"

namespace tavrelo::commands {

namespace {

// [text, uuid] or null.
Json pair_or_null(const std::optional<ghost_text::GhostSuggestion>& suggestion) {
  if (!suggestion) return Json(nullptr);
  return Json::array({suggestion->text, suggestion->uuid});
}

Result<Json> suggest_ghost_text(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string buffer, call.args.required<std::string>("buffer"));
  return pair_or_null(ghost_text::find_ghost_text_suggestion(buffer, ghost_text::program_ghost_sources(),
                                                             ghost_text::ghost_text_state()));
}

Result<Json> accept_ghost_text(const CommandCall&) {
  return pair_or_null(
      ghost_text::accept_ghost_text(ghost_text::ghost_text_state(), ghost_text::program_accept_services()));
}

Result<Json> dismiss_ghost_text(const CommandCall&) {
  ghost_text::ghost_text_state().clear();
  return Json(nullptr);
}

Result<Json> is_ghost_text_active(const CommandCall&) {
  return Json(ghost_text::ghost_text_state().active());
}

}  // namespace

void register_ghost_text_commands(CommandRegistry& registry) {
  registry.add("suggest_ghost_text", suggest_ghost_text);
  registry.add("accept_ghost_text", accept_ghost_text);
  registry.add("dismiss_ghost_text", dismiss_ghost_text);
  registry.add("is_ghost_text_active", is_ghost_text_active);
}

}  // namespace tavrelo::commands
