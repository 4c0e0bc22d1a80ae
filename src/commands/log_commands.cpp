#include "commands/log_commands.h"

#include <string>

#include "logging/client_line.h"

namespace tavrelo::commands {

namespace {

Result<Json> client_log(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string level, call.args.required<std::string>("level"));
  TAVRELO_ASSIGN_OR_RETURN(std::string scope, call.args.required<std::string>("scope"));
  TAVRELO_ASSIGN_OR_RETURN(std::string message, call.args.required<std::string>("message"));
  log::write_client_log(level, scope, message);
  return Json(nullptr);
}

}  // namespace

void register_log_commands(CommandRegistry& registry) {
  registry.add("client_log", client_log);
}

}  // namespace tavrelo::commands
