#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// The clipboard's small commands: the history's change signal, single images, tags and their
// colours, the order of pinned entries, the paste queue, the per-application policies, the
// storage limit, a simulated copy and direct reads and writes of the clipboard text.
void register_clipboard_inline_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
