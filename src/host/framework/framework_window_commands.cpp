#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

#include "host/framework/framework_commands.h"
#include "window_model/labels.h"
#include "window_model/window_registry.h"

namespace tavrelo::host {

namespace {

using WindowAction = Status (WindowRegistry::*)(std::string_view);

// Windows a page may act on besides its own, and how: the main window places, shows and closes
// the pomodoro overlay it builds; the overlay's "Expand" brings the main window back.
struct OtherWindowGrant {
  std::string_view caller;
  std::string_view target;
  std::initializer_list<std::string_view> commands;
};

constexpr std::string_view kOverlayWindowsPeer = kPomodoroOverlayLabel;  // acts on "main" and "main" on it

const OtherWindowGrant kOtherWindowGrants[] = {
    {kMainLabel,
     kOverlayWindowsPeer,
     {"show", "set_focus", "unminimize", "close", "is_visible", "set_position"}},
    {kOverlayWindowsPeer, kMainLabel, {"show", "set_focus", "unminimize"}},
};

bool may_act_on_other(std::string_view caller, std::string_view target, std::string_view command) {
  return std::ranges::any_of(kOtherWindowGrants, [&](const OtherWindowGrant& grant) {
    return grant.caller == caller && grant.target == target &&
           std::ranges::find(grant.commands, command) != grant.commands.end();
  });
}

// The window `command` acts on: the calling one when the page names none.
Result<std::string> target_window(std::string_view caller_label, std::string_view command,
                                  const Json& arguments) {
  auto it = arguments.find("label");
  if (it == arguments.end() || it->is_null()) return std::string(caller_label);
  if (!it->is_string()) return Error("The window label must be a string");
  const std::string& label = it->get_ref<const std::string&>();
  if (label != caller_label && !may_act_on_other(caller_label, label, command))
    return Error("A page may act only on its own window");
  return label;
}

using WindowHandler = std::function<Result<Json>(const std::string& label, const Json& arguments)>;

void add_on_window(FrameworkCommands& commands, std::string_view name, WindowHandler handler) {
  commands.add(
      "plugin:window|" + std::string(name),
      [name, handler = std::move(handler)](std::string_view caller, const Json& arguments) -> Result<Json> {
        TAVRELO_ASSIGN_OR_RETURN(std::string label, target_window(caller, name, arguments));
        return handler(label, arguments);
      });
}

void add_action(FrameworkCommands& commands, WindowRegistry& windows, std::string_view name,
                WindowAction action) {
  add_on_window(commands, name, [&windows, action](const std::string& label, const Json&) -> Result<Json> {
    TAVRELO_TRY((windows.*action)(label));
    return Json(nullptr);
  });
}

Json rect_json(const PhysicalRect& rect) {
  return {{"position", {{"x", rect.position.x}, {"y", rect.position.y}}},
          {"size", {{"width", rect.size.width}, {"height", rect.size.height}}}};
}

Json monitor_json(const Monitor& monitor) {
  Json json = rect_json(monitor.bounds);
  json["name"] = monitor.name;
  json["workArea"] = rect_json(monitor.work_area);
  json["scaleFactor"] = monitor.scale_factor;
  return json;
}

Json optional_monitor_json(const std::optional<Monitor>& monitor) {
  return monitor ? monitor_json(*monitor) : Json(nullptr);
}

Result<double> coordinate(const Json& point, const char* name) {
  auto it = point.find(name);
  if (it == point.end() || !it->is_number() || !std::isfinite(it->get<double>()))
    return Error("The window position needs numbers x and y");
  return it->get<double>();
}

// {"value": {"Logical": {x, y}}} or {"value": {"Physical": {x, y}}}.
using WindowPosition = std::variant<PhysicalPosition, LogicalPosition>;

Result<WindowPosition> position_of(const Json& arguments) {
  auto value = arguments.find("value");
  if (value == arguments.end() || !value->is_object() || value->size() != 1)
    return Error("The window position must be Logical or Physical");
  const auto entry = value->begin();
  const std::string& kind = entry.key();
  const Json& point = entry.value();
  if (!point.is_object() || (kind != "Logical" && kind != "Physical"))
    return Error("The window position must be Logical or Physical");
  TAVRELO_ASSIGN_OR_RETURN(double x, coordinate(point, "x"));
  TAVRELO_ASSIGN_OR_RETURN(double y, coordinate(point, "y"));
  if (kind == "Logical") return WindowPosition{LogicalPosition{x, y}};
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  if (x < kLowest || x > kHighest || y < kLowest || y > kHighest)
    return Error("The window position is off every screen");
  return WindowPosition{
      PhysicalPosition{static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))}};
}

void add_monitor_commands(FrameworkCommands& commands, WindowRegistry& windows) {
  add_on_window(commands, "current_monitor",
                [&windows](const std::string& label, const Json&) -> Result<Json> {
                  TAVRELO_ASSIGN_OR_RETURN(std::optional<Monitor> monitor, windows.current_monitor(label));
                  return optional_monitor_json(monitor);
                });
  add_on_window(commands, "scale_factor", [&windows](const std::string& label, const Json&) -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(double scale, windows.scale_factor(label));
    return Json(scale);
  });
  commands.add("plugin:window|primary_monitor", [&windows](std::string_view, const Json&) -> Result<Json> {
    return optional_monitor_json(windows.primary_monitor());
  });
  commands.add("plugin:window|available_monitors", [&windows](std::string_view, const Json&) -> Result<Json> {
    Json all = Json::array();
    for (const Monitor& monitor : windows.monitors()) all.push_back(monitor_json(monitor));
    return all;
  });
}

}  // namespace

void add_window_commands(FrameworkCommands& commands, WindowRegistry& windows) {
  add_action(commands, windows, "show", &WindowRegistry::show);
  add_action(commands, windows, "hide", &WindowRegistry::hide);
  add_action(commands, windows, "set_focus", &WindowRegistry::set_focus);
  add_action(commands, windows, "unminimize", &WindowRegistry::unminimize);
  add_action(commands, windows, "close", &WindowRegistry::close);
  add_action(commands, windows, "start_dragging", &WindowRegistry::start_dragging);
  add_on_window(commands, "is_visible", [&windows](const std::string& label, const Json&) -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(bool visible, windows.is_visible(label));
    return Json(visible);
  });
  add_on_window(commands, "set_position",
                [&windows](const std::string& label, const Json& arguments) -> Result<Json> {
                  TAVRELO_ASSIGN_OR_RETURN(auto position, position_of(arguments));
                  TAVRELO_TRY(windows.set_position(label, position));
                  return Json(nullptr);
                });
  commands.add("plugin:window|get_all_windows",
               [&windows](std::string_view, const Json&) -> Result<Json> { return Json(windows.labels()); });
  add_monitor_commands(commands, windows);
}

}  // namespace tavrelo::host
