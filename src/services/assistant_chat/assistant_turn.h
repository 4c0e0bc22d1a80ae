#pragma once

#include <optional>
#include <string>

#include "services/assistant_chat/hub_sources.h"
#include "utils/result.h"

namespace tavrelo::assistant_chat {

struct AssistantTurnRequest {
  std::string message;
  std::optional<std::string> image_data;  // base64, sent with the user's message
  std::string request_id;                 // registered for the whole turn, for cancelling it
};

// One assistant turn: the message and the reply stored in the history, the reply returned.
// Blocking. Every turn that got past registration records its usage event, empties the history
// cache and tells the pages, whatever its outcome.
Result<std::string> run_assistant_turn(const AssistantTurnRequest& request, const HubSources& sources);

}  // namespace tavrelo::assistant_chat
