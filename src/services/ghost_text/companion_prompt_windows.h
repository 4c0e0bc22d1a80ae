#pragma once

#include <memory>

#include "engine/ai_trigger.h"
#include "window_model/window_types.h"

namespace tavrelo::ghost_text {

// The floating companion window as the AI trigger builds it: undecorated, transparent, on top,
// off the taskbar, hidden until shown.
host::WindowOptions companion_window_options();

// The running program's windows for the AI trigger; null while the program has no windows.
std::shared_ptr<engine::AiPromptWindows> program_ai_prompt_windows();

}  // namespace tavrelo::ghost_text
