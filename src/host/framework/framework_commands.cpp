#include "host/framework/framework_commands.h"

#include <algorithm>

#include "host/bridge/event_hub.h"
#include "window_model/labels.h"

namespace tavrelo::host {

namespace {

constexpr std::string_view kHostEventPrefix = "tavrelo://";
constexpr std::size_t kMaxEventNameLength = 256;

bool is_event_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
         c == ':' || c == '_';
}

Result<std::string> event_name_of(const Json& arguments) {
  auto it = arguments.find("event");
  if (it == arguments.end() || !it->is_string()) return Error("Missing event name");
  std::string name = it->get<std::string>();
  if (name.empty() || name.size() > kMaxEventNameLength ||
      !std::all_of(name.begin(), name.end(), is_event_name_char))
    return Error("Event names hold only letters, digits, '-', '/', ':' and '_'");
  if (name.starts_with(kHostEventPrefix)) return Error("Event " + name + " is sent by the program only");
  return name;
}

Json payload_of(const Json& arguments) {
  auto it = arguments.find("payload");
  return it == arguments.end() ? Json(nullptr) : *it;
}

Result<std::string> target_label_of(const Json& arguments) {
  auto it = arguments.find("target");
  const Json* label = nullptr;
  if (it != arguments.end() && it->is_string()) label = &*it;
  if (it != arguments.end() && it->is_object() && it->contains("label")) label = &(*it)["label"];
  if (label == nullptr || !label->is_string() || !is_valid_label(label->get_ref<const std::string&>()))
    return Error("Missing or invalid target window label");
  return label->get<std::string>();
}

// The named handler's answer to `arguments`.
template <typename Handlers>
auto call_handler(const Handlers& handlers, std::string_view caller_label, std::string_view name,
                  const Json& arguments) -> decltype(handlers.begin()->second(caller_label, arguments)) {
  auto it = handlers.find(name);
  if (it == handlers.end()) return Error("Command " + std::string(name) + " not found");
  if (!arguments.is_object()) return Error("The arguments of " + std::string(name) + " must be an object");
  return it->second(caller_label, arguments);
}

}  // namespace

void FrameworkCommands::add(std::string name, Handler handler) {
  bytes_handlers_.erase(name);
  handlers_.insert_or_assign(std::move(name), std::move(handler));
}

void FrameworkCommands::add_bytes(std::string name, BytesHandler handler) {
  handlers_.erase(name);
  bytes_handlers_.insert_or_assign(std::move(name), std::move(handler));
}

bool FrameworkCommands::handles(std::string_view name) const {
  return handlers_.find(name) != handlers_.end() || answers_bytes(name);
}

bool FrameworkCommands::answers_bytes(std::string_view name) const {
  return bytes_handlers_.find(name) != bytes_handlers_.end();
}

Result<Json> FrameworkCommands::call(std::string_view caller_label, std::string_view name,
                                     const Json& arguments) const {
  return call_handler(handlers_, caller_label, name, arguments);
}

Result<std::string> FrameworkCommands::call_bytes(std::string_view caller_label, std::string_view name,
                                                  const Json& arguments) const {
  return call_handler(bytes_handlers_, caller_label, name, arguments);
}

void add_event_commands(FrameworkCommands& commands, EventHub& events) {
  commands.add("plugin:event|emit", [&events](std::string_view, const Json& arguments) -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(std::string name, event_name_of(arguments));
    events.emit_all(name, payload_of(arguments));
    return Json(nullptr);
  });
  commands.add("plugin:event|emit_to", [&events](std::string_view, const Json& arguments) -> Result<Json> {
    TAVRELO_ASSIGN_OR_RETURN(std::string target, target_label_of(arguments));
    TAVRELO_ASSIGN_OR_RETURN(std::string name, event_name_of(arguments));
    events.emit_to(target, name, payload_of(arguments));
    return Json(nullptr);
  });
}

}  // namespace tavrelo::host
