#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/ai_trigger.h"

namespace tavrelo::engine {

// What the typing system starts beyond expansions, installed by the program once the areas that
// serve them are up. Each blocking function runs on a task of its own.
struct TypingFollowUps {
  // The companion window side; null while the program has no windows.
  std::function<std::shared_ptr<AiPromptWindows>()> ai_prompt_windows;
  // A ghost suggestion for the typed text, dropped once `current()` is no longer `generation`.
  std::function<void(const std::string& buffer, std::uint64_t generation,
                     const std::function<std::uint64_t()>& current)>
      ghost_suggestion;
  std::function<bool()> ghost_text_active;
  std::function<void()> ghost_dismiss;
  // Physical memory in use, percent.
  std::function<double()> memory_usage_percent;
  // "show-toast" to every window; empty while the program has no windows.
  std::function<void(const Json& payload)> show_toast;
};

}  // namespace tavrelo::engine
