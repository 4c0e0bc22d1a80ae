#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// preview_snippet, open_temp_text_file, open_temp_binary_file, open_temp_base64_file,
// reveal_local_path and open_local_path.
void register_file_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
