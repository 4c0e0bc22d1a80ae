#include "commands/system/preference_commands.h"

#include <string>

#include "database/preference_settings.h"

namespace tavrelo::commands {

namespace {

Result<Json> get_preference(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string key, call.args.required<std::string>("key"));
  TAVRELO_ASSIGN_OR_RETURN(auto value, database::get_preference(key));
  return value ? Json(*value) : Json(nullptr);
}

Result<Json> set_preference(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string key, call.args.required<std::string>("key"));
  TAVRELO_ASSIGN_OR_RETURN(std::string value, call.args.required<std::string>("value"));
  TAVRELO_TRY(database::set_preference(key, value));
  return Json(nullptr);
}

}  // namespace

void register_preference_commands(CommandRegistry& registry) {
  registry.add("get_preference", get_preference);
  registry.add("set_preference", set_preference);
}

}  // namespace tavrelo::commands
