#include "commands/router/registry.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace tavrelo::commands {

CommandRegistry::CommandRegistry() {
  const auto table = command_table();
  commands_.reserve(table.size());
  index_.reserve(table.size());
  for (const CommandSpec& spec : table) {
    index_.emplace(spec.name, commands_.size());
    commands_.push_back(RegisteredCommand{&spec, {}});
  }
}

void CommandRegistry::add(std::string_view name, Handler handler) {
  const auto found = index_.find(name);
  if (found == index_.end()) {
    throw std::invalid_argument("no command named " + std::string(name) + " in the command table");
  }
  RegisteredCommand& command = commands_[found->second];
  if (command.handler) throw std::invalid_argument("command " + std::string(name) + " is registered twice");
  if (!handler) throw std::invalid_argument("command " + std::string(name) + " registered without a handler");
  command.handler = std::move(handler);
}

const RegisteredCommand* CommandRegistry::find(std::string_view name) const {
  const auto found = index_.find(name);
  return found == index_.end() ? nullptr : &commands_[found->second];
}

}  // namespace tavrelo::commands
