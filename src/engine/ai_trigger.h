#pragma once

#include <string_view>

#include "injection/injector.h"
#include "trigger/ai_prompt_request.h"
#include "utils/clock.h"
#include "utils/json.h"
#include "utils/result.h"

// An AI-prompt snippet typed: its keyword goes and its prompt opens the companion window.
namespace tavrelo::engine {

inline constexpr std::string_view kAiChatbotLabel = "ai-chatbot";
inline constexpr std::string_view kAiPromptTriggerEvent = "ai-prompt-trigger";

// The program's windows as the AI trigger reaches them; absent until the window side runs.
class AiPromptWindows {
 public:
  virtual ~AiPromptWindows() = default;
  virtual bool chatbot_exists() = 0;
  // Builds the hidden "ai-chatbot" window: 450 × 600 at "/?window=ai-chatbot".
  virtual Status create_chatbot() = 0;
  // Shows, then focuses the window; failures are of no consequence here.
  virtual void show_and_focus_chatbot() = 0;
  virtual void emit_all(std::string_view event, const Json& payload) = 0;
  // Keeps the prompt for the page that is still starting.
  virtual void park_prompt(Json prompt) = 0;
};

// Erases the keyword, then hands the prompt to an open companion window as an event, or parks it
// and builds the window. Nothing is typed. With no windows only the keyword goes. The caller
// re-arms the listener afterwards.
void handle_ai_trigger(const trigger::AiPromptRequest& request, clipboard::Injector& injector, Clock& clock,
                       AiPromptWindows* windows);

}  // namespace tavrelo::engine
