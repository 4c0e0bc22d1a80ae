#include "services/ghost_text/program_follow_ups.h"

#include "services/ghost_text/companion_prompt_windows.h"
#include "services/ghost_text/ghost_follow_ups.h"
#include "services/magic_menu/window_services.h"
#include "desktop/memory/ram_status.h"
#include "snippets/snippet_hooks.h"
#include "utils/clock.h"

namespace tavrelo::ghost_text {

engine::TypingFollowUps program_typing_follow_ups(std::shared_ptr<platform::SystemInfo> system) {
  engine::TypingFollowUps follow;
  follow.ai_prompt_windows = program_ai_prompt_windows;
  follow.ghost_suggestion = [](const std::string& buffer, std::uint64_t generation,
                               const std::function<std::uint64_t()>& current) {
    const auto windows = program_ghost_window_side();
    if (!windows) return;  // no windows yet: nothing to show a suggestion in
    run_ghost_suggestion_task({buffer, generation, current}, process_clock(), program_ghost_sources(),
                              ghost_text_state(), *windows);
  };
  follow.ghost_text_active = [] { return ghost_text_state().active(); };
  follow.ghost_dismiss = [] {
    if (const auto windows = program_ghost_window_side())
      dismiss_ghost_suggestion(ghost_text_state(), *windows);
    else
      ghost_text_state().clear();
  };
  follow.memory_usage_percent = [system = std::move(system)] {
    return static_cast<double>(memory::read_system_ram_status(*system, 0).percentage);
  };
  follow.show_toast = [](const Json& payload) {
    if (magic_menu::window_services()) services::emit_all("show-toast", payload);
  };
  return follow;
}

}  // namespace tavrelo::ghost_text
