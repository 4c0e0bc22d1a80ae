#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// search_youtube_music_cmd.
void register_video_search_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
