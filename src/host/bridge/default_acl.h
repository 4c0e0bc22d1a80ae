#pragma once

#include "host/bridge/command_acl.h"

namespace tavrelo::host {

// The grants the program starts with until the pages bring their own table:
// - "main": every command of the command table but the secure-send pair, which take file
//   paths and are left to the command line and native callers;
// - the menus: the commands their pages call, and `get_preference` for every page's shell
//   (sounds and language); other pop-ups: `get_preference` only;
// - "ai-chatbot": `set_preference` for the key "text_model" only;
// - "inspect-picker": none of the program's commands, since it may show a remote page;
// - the framework commands ("plugin:{plugin}|{command}") the window capability table grants
//   each label's own pages.
CommandAcl default_command_acl();

// Only the framework-command grants of the window capability table, added to `acl`.
void grant_framework_commands(CommandAcl& acl);

}  // namespace tavrelo::host
