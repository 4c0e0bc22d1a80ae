#include "commands/system/preference_commands.h"

#include <string>

#include "database/preference_settings.h"
#include "ollama/security.h"

namespace tavrelo::commands {

namespace {

constexpr std::string_view kModelServerUrlKey = "ollama_url";

Result<Json> get_preference(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string key, call.args.required<std::string>("key"));
  TAVRELO_ASSIGN_OR_RETURN(auto value, database::get_preference(key));
  return value ? Json(*value) : Json(nullptr);
}

Result<Json> set_preference(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string key, call.args.required<std::string>("key"));
  TAVRELO_ASSIGN_OR_RETURN(std::string value, call.args.required<std::string>("value"));
  // The model server's address is shown and stored as it is; its password belongs in the API key.
  if (key == kModelServerUrlKey && ollama::url_has_credentials(value))
    return Error(std::string(ollama::kModelServerCredentialsRefused));
  TAVRELO_TRY(database::set_preference(key, value));
  return Json(nullptr);
}

}  // namespace

void register_preference_commands(CommandRegistry& registry) {
  registry.add("get_preference", get_preference);
  registry.add("set_preference", set_preference);
}

}  // namespace tavrelo::commands
