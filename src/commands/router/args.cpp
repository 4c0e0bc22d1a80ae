#include "commands/router/args.h"

#include <utility>

namespace tavrelo::commands {

Args::Args(std::string command, Payload payload)
    : command_(std::move(command)), payload_(std::move(payload)) {}

Result<const Json*> Args::member_for(std::string_view key) const {
  const Json* object = std::get_if<Json>(&payload_);
  if (object == nullptr) {
    return argument_error(key, "command " + command_ + " expected a value for key " + std::string(key) +
                                   " but the IPC call used a bytes payload");
  }
  if (!object->is_object()) return static_cast<const Json*>(nullptr);
  const auto member = object->find(key);
  if (member == object->end()) return static_cast<const Json*>(nullptr);
  return &*member;
}

Error Args::missing_key(std::string_view key) const {
  return argument_error(key, "command " + command_ + " missing required key " + std::string(key));
}

Error Args::argument_error(std::string_view key, std::string_view inner) const {
  return Error{"invalid args `" + std::string(key) + "` for command `" + command_ +
               "`: " + std::string(inner)};
}

}  // namespace tavrelo::commands
