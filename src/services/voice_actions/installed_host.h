#pragma once

#include <memory>

#include "services/voice_actions/voice_action_host.h"
#include "utils/result.h"

// The program's voice action host, as the speech page's commands reach it. Installed while the
// program runs with windows; until then the commands answer an error.
namespace tavrelo::voice_actions {

inline constexpr const char* kVoiceActionsUnavailable = "Voice actions are not available";

void set_voice_action_host(std::shared_ptr<VoiceActionHost> host);
Result<std::shared_ptr<VoiceActionHost>> installed_voice_action_host();

}  // namespace tavrelo::voice_actions
