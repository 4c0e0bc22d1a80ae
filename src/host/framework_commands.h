#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "utils/json.h"
#include "utils/result.h"

namespace tavrelo::host {

class EventHub;
class WindowRegistry;

// The framework's own commands ("plugin:{plugin}|{command}") that the host answers itself,
// beside the program's command table. The bridge checks the window's allow-list first; a
// handler gets the label of the calling window (from its token) and the JSON arguments.
class FrameworkCommands {
 public:
  using Handler = std::function<Result<Json>(std::string_view caller_label, const Json& arguments)>;

  void add(std::string name, Handler handler);
  bool handles(std::string_view name) const;
  // The handler's answer; an error when no handler has this name.
  Result<Json> call(std::string_view caller_label, std::string_view name, const Json& arguments) const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

// "plugin:event|emit" {event, payload?}: the event to every window's page;
// "plugin:event|emit_to" {target, event, payload?}: to the pages of the window labelled
// `target` (a label, or an object with a "label"). Event names hold letters, digits, '-', '/',
// ':' and '_'; names beginning with "tavrelo://" are the host's own window events and are not
// for pages to send.
void add_event_commands(FrameworkCommands& commands, EventHub& events);

// "plugin:window|show", "hide", "set_focus", "unminimize", "close" and "is_visible" {label}:
// through the registry, so that focus and window events follow as for the program's own calls
// (a close is a close request, which the window rules may turn into a hide). A page acts
// on its own window only: a `label` naming another window is refused.
void add_window_commands(FrameworkCommands& commands, WindowRegistry& windows);

// "plugin:app|version", "name" and "identifier": the application's identity.
void add_app_commands(FrameworkCommands& commands);

// "plugin:fs|read_file" {path}: the file's bytes as an array of numbers, for a path dropped on the
// calling window in this run and for no other; a page never reaches a file the user did not hand it.
void add_file_commands(FrameworkCommands& commands, const WindowRegistry& windows);

}  // namespace tavrelo::host
