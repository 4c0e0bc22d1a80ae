#include "services/ghost_text/companion_prompt_windows.h"

#include "services/assistant/pending_ai_prompt.h"
#include "popups/popup_windows.h"
#include "services/magic_menu/window_services.h"
#include "snippets/snippet_hooks.h"

namespace tavrelo::ghost_text {

namespace {

class ProgramAiPromptWindows final : public engine::AiPromptWindows {
 public:
  explicit ProgramAiPromptWindows(std::shared_ptr<magic_menu::WindowServices> services)
      : services_(std::move(services)) {}

  bool chatbot_exists() override { return services_->windows.exists(engine::kAiChatbotLabel); }
  Status create_chatbot() override { return services_->windows.create(companion_window_options()); }
  void show_and_focus_chatbot() override {
    (void)services_->windows.show(engine::kAiChatbotLabel);
    (void)services_->windows.set_focus(engine::kAiChatbotLabel);
  }
  void emit_all(std::string_view event, const Json& payload) override { services::emit_all(event, payload); }
  void park_prompt(Json prompt) override { assistant::park_pending_ai_prompt(std::move(prompt)); }

 private:
  std::shared_ptr<magic_menu::WindowServices> services_;
};

}  // namespace

host::WindowOptions companion_window_options() {
  // The trigger's pop-up may be resized, unlike the one the companion's icon opens.
  auto options = magic_menu::floating_window_options(engine::kAiChatbotLabel, "/?window=ai-chatbot",
                                                     "Tavrelo AI Companion", {450, 600});
  options.resizable = true;
  return options;
}

std::shared_ptr<engine::AiPromptWindows> program_ai_prompt_windows() {
  auto services = magic_menu::window_services();
  if (!services) return nullptr;
  return std::make_shared<ProgramAiPromptWindows>(std::move(services));
}

}  // namespace tavrelo::ghost_text
