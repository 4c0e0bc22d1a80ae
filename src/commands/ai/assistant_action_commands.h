#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// show_ai_chatbot_popup_cmd, get_selected_text_cmd, execute_hub_action.
void register_assistant_action_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
