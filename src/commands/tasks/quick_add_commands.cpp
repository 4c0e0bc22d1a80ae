#include "commands/tasks/quick_add_commands.h"

#include <string>

#include "services/tasks/nlp/quick_add_parser.h"
#include "utils/json_writer.h"

namespace tavrelo::commands {

namespace {

Result<Json> tasks_parse_nlp(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string input, call.args.required<std::string>("input"));
  return json::write_value(tasks::parse_quick_add(input));
}

}  // namespace

void register_quick_add_commands(CommandRegistry& registry) {
  registry.add("tasks_parse_nlp", tasks_parse_nlp);
}

}  // namespace tavrelo::commands
