#include <string>

#include "host/framework/framework_commands.h"
#include "window_model/labels.h"
#include "window_model/window_registry.h"

namespace tavrelo::host {

namespace {

constexpr std::string_view kCreatableLabel = kPomodoroOverlayLabel;
constexpr std::string_view kCreatableAddress = "/?window=pomodoro-overlay";

// The floating pomodoro overlay as the program builds it, whatever else the page asks for: a page
// may not choose a window's size, address or stacking.
WindowOptions pomodoro_overlay_options() {
  WindowOptions options;
  options.label = kCreatableLabel;
  options.url = kCreatableAddress;
  options.title = "Tavrelo Pomodoro";
  options.inner_size = {280, 170};
  options.decorations = false;
  options.transparent = true;
  options.shadow = false;
  options.always_on_top = true;
  options.skip_taskbar = true;
  options.resizable = false;
  options.visible = false;
  options.focus = false;
  return options;
}

std::string string_field(const Json& object, const char* name) {
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void add_webview_commands(FrameworkCommands& commands, WindowRegistry& windows) {
  commands.add("plugin:webview|create_webview_window",
               [&windows](std::string_view caller, const Json& arguments) -> Result<Json> {
                 auto options = arguments.find("options");
                 const Json asked =
                     options != arguments.end() && options->is_object() ? *options : Json::object();
                 if (caller != "main" || string_field(asked, "label") != kCreatableLabel ||
                     string_field(asked, "url") != kCreatableAddress)
                   return Error("A page may create only the pomodoro overlay window, at its own address");
                 TAVRELO_TRY(windows.create(pomodoro_overlay_options()));
                 return Json(nullptr);
               });
}

}  // namespace tavrelo::host
