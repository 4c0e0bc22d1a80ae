#include <string>

#include "host/framework/framework_commands.h"
#include "window_model/window_registry.h"

namespace tavrelo::host {

namespace {

using WindowAction = Status (WindowRegistry::*)(std::string_view);

// The calling window, also when the page names it.
Result<std::string> own_window(std::string_view caller_label, const Json& arguments) {
  auto it = arguments.find("label");
  if (it == arguments.end() || it->is_null()) return std::string(caller_label);
  if (!it->is_string()) return Error("The window label must be a string");
  if (*it != caller_label) return Error("A page may act only on its own window");
  return std::string(caller_label);
}

void add_action(FrameworkCommands& commands, WindowRegistry& windows, std::string_view name,
                WindowAction action) {
  commands.add("plugin:window|" + std::string(name),
               [&windows, action](std::string_view caller, const Json& arguments) -> Result<Json> {
                 TAVRELO_ASSIGN_OR_RETURN(std::string label, own_window(caller, arguments));
                 TAVRELO_TRY((windows.*action)(label));
                 return Json(nullptr);
               });
}

}  // namespace

void add_window_commands(FrameworkCommands& commands, WindowRegistry& windows) {
  add_action(commands, windows, "show", &WindowRegistry::show);
  add_action(commands, windows, "hide", &WindowRegistry::hide);
  add_action(commands, windows, "set_focus", &WindowRegistry::set_focus);
  add_action(commands, windows, "unminimize", &WindowRegistry::unminimize);
  add_action(commands, windows, "close", &WindowRegistry::close);
  commands.add("plugin:window|is_visible",
               [&windows](std::string_view caller, const Json& arguments) -> Result<Json> {
                 TAVRELO_ASSIGN_OR_RETURN(std::string label, own_window(caller, arguments));
                 TAVRELO_ASSIGN_OR_RETURN(bool visible, windows.is_visible(label));
                 return Json(visible);
               });
}

}  // namespace tavrelo::host
