#pragma once

#include <memory>

#include "engine/typing_follow_ups.h"
#include "platform/system_info.h"

namespace tavrelo::ghost_text {

// The program's ghost text, companion hand-off, memory reading and toasts for the typing system.
engine::TypingFollowUps program_typing_follow_ups(std::shared_ptr<platform::SystemInfo> system);

}  // namespace tavrelo::ghost_text
