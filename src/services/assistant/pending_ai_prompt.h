#pragma once

#include <optional>

#include "utils/clock.h"
#include "utils/json.h"

namespace tavrelo::assistant {

// How long a prompt parked for a pop-up that is still loading stays deliverable.
inline constexpr Clock::Duration kPendingAiPromptLifetime = std::chrono::seconds{30};

// The AI-trigger payload parked while the "ai-chatbot" window is created: {"prompt", "keyword",
// "name", "imageData", "documentContext", "documentName"}. A later park replaces an earlier one.
void park_pending_ai_prompt(Json payload);

// The parked payload, once: null when none is parked or it is older than the lifetime.
std::optional<Json> take_pending_ai_prompt();

// Drops a parked payload (the pop-up was opened another way).
void discard_pending_ai_prompt();

}  // namespace tavrelo::assistant
