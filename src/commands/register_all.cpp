#include "commands/register_all.h"

// One include and one call per area: src/commands/<area>_commands.h declares
// `void register_<area>_commands(CommandRegistry&)`.

namespace tavrelo::commands {

void register_all([[maybe_unused]] CommandRegistry& registry) {}

}  // namespace tavrelo::commands
