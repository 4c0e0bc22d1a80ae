#include "engine/ai_trigger.h"

#include <chrono>

#include "utils/log.h"

namespace tavrelo::engine {

namespace {

constexpr std::string_view kAiHandlerTarget = "tavrelo_lib::trigger::ai_handler";
constexpr auto kAfterEraseWait = std::chrono::milliseconds(20);
constexpr auto kNewWindowWait = std::chrono::milliseconds(100);

// Names and keywords are the user's labels, not their content; lengths keep the log short.
std::string described(const trigger::AiPromptRequest& request) {
  return "'" + request.name + "' (keyword='" + request.keyword + "')";
}

}  // namespace

void handle_ai_trigger(const trigger::AiPromptRequest& request, clipboard::Injector& injector, Clock& clock,
                       AiPromptWindows* windows) {
  injector.erase_typed_chars(request.erase_count);
  clock.sleep_for(kAfterEraseWait);
  if (windows == nullptr) return;
  Json prompt = trigger::ai_prompt_object(request);
  if (windows->chatbot_exists()) {
    windows->show_and_focus_chatbot();
    windows->emit_all(kAiPromptTriggerEvent, prompt);
    log::info(kAiHandlerTarget, "[TRIGGER] AI popup prompt emitted for " + described(request));
    return;
  }
  windows->park_prompt(std::move(prompt));
  if (Status created = windows->create_chatbot(); !created) {
    log::error(kAiHandlerTarget, "Failed to create ai-chatbot window: " + created.error_text());
    return;
  }
  clock.sleep_for(kNewWindowWait);
  windows->show_and_focus_chatbot();
  log::info(kAiHandlerTarget, "[TRIGGER] AI popup prompt buffered for cold-start handoff " + described(request));
}

}  // namespace tavrelo::engine
