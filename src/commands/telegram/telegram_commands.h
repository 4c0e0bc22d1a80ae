#pragma once

#include "commands/router/registry.h"

namespace tavrelo::commands {

// telegram_poll_pairing, telegram_send_text, telegram_send_image, telegram_disconnect.
void register_telegram_commands(CommandRegistry& registry);

}  // namespace tavrelo::commands
