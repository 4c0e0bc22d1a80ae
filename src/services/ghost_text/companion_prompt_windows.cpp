#include "services/ghost_text/companion_prompt_windows.h"

#include "services/assistant/pending_ai_prompt.h"
#include "services/magic_menu/window_services.h"
#include "services/snippets/snippet_hooks.h"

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
  host::WindowOptions options;
  options.label = std::string(engine::kAiChatbotLabel);
  options.url = "/?window=ai-chatbot";
  options.title = "Tavrelo AI Companion";
  options.inner_size = {450, 600};
  options.decorations = false;
  options.resizable = true;
  options.visible = false;
  options.transparent = true;
  options.shadow = false;
  options.always_on_top = true;
  options.skip_taskbar = true;
  return options;
}

std::shared_ptr<engine::AiPromptWindows> program_ai_prompt_windows() {
  auto services = magic_menu::window_services();
  if (!services) return nullptr;
  return std::make_shared<ProgramAiPromptWindows>(std::move(services));
}

}  // namespace tavrelo::ghost_text
