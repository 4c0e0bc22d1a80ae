#include "commands/ai/assistant_action_commands.h"

#include <string>

#include "clipboard/capture/clipboard_text_reader.h"
#include "services/assistant/pending_ai_prompt.h"
#include "services/assistant_actions/hub_action.h"
#include "services/magic_menu/window_services.h"

namespace tavrelo::commands {

namespace {

// Drops a parked prompt; it neither creates nor shows the window.
Result<Json> show_ai_chatbot_popup_cmd(const CommandCall&) {
  assistant::discard_pending_ai_prompt();
  return Json(true);
}

// The clipboard's text as it is: a caller that wants the selection copies it first.
Result<Json> get_selected_text_cmd(const CommandCall&) {
  const auto services = magic_menu::window_services();
  if (!services) return Error(magic_menu::kWindowsUnavailable);
  TAVRELO_ASSIGN_OR_RETURN(std::string text, clipboard::read_clipboard_text(services->desktop.clipboard()));
  return Json(std::move(text));
}

Result<Json> execute_hub_action(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(const std::string domain, call.args.required<std::string>("domain"));
  TAVRELO_ASSIGN_OR_RETURN(const std::string action, call.args.required<std::string>("action"));
  TAVRELO_ASSIGN_OR_RETURN(const std::optional<Json> payload, call.args.optional<Json>("payload"));
  const Json parameters = payload.value_or(Json(nullptr));
  TAVRELO_ASSIGN_OR_RETURN(std::string answer, assistant_actions::execute_hub_action(
                                                   assistant_actions::installed_hub_action_services(),
                                                   {domain, action, parameters}));
  return Json(std::move(answer));
}

}  // namespace

void register_assistant_action_commands(CommandRegistry& registry) {
  registry.add("show_ai_chatbot_popup_cmd", show_ai_chatbot_popup_cmd);
  registry.add("get_selected_text_cmd", get_selected_text_cmd);
  registry.add("execute_hub_action", execute_hub_action);
}

}  // namespace tavrelo::commands
