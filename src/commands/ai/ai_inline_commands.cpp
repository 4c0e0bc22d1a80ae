#include "commands/ai/ai_inline_commands.h"

#include "services/assistant/pending_ai_prompt.h"

namespace tavrelo::commands {

namespace {

// The prompt an AI trigger parked while the pop-up was still loading, once; null otherwise.
Result<Json> take_pending_ai_prompt(const CommandCall&) {
  auto payload = assistant::take_pending_ai_prompt();
  return payload ? std::move(*payload) : Json(nullptr);
}

}  // namespace

void register_ai_inline_commands(CommandRegistry& registry) {
  registry.add("take_pending_ai_prompt", take_pending_ai_prompt);
}

}  // namespace tavrelo::commands
