#include "host/framework/framework_commands.h"
#include "webui/app_config.h"

namespace tavrelo::host {

namespace {

void add_identity(FrameworkCommands& commands, std::string_view name, std::string_view value) {
  commands.add("plugin:app|" + std::string(name),
               [value](std::string_view, const Json&) -> Result<Json> { return Json(std::string(value)); });
}

}  // namespace

void add_app_commands(FrameworkCommands& commands) {
  add_identity(commands, "version", webui::kAppIdentity.version);
  add_identity(commands, "name", webui::kAppIdentity.product_name);
  add_identity(commands, "identifier", webui::kAppIdentity.identifier);
}

}  // namespace tavrelo::host
