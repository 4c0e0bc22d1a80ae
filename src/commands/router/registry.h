#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "commands/router/args.h"
#include "commands/router/command_table.h"

namespace tavrelo::commands {

struct RegisteredCommand {
  const CommandSpec* spec;
  Handler handler;  // empty until the owning area registers it: "not available in this build"
};

// The handlers of the command table. Filled once at start-up by `register_all`, then shared
// read-only by the router, so lookups take no lock.
class CommandRegistry {
 public:
  CommandRegistry();

  // `name` must be a name of the command table that has no handler yet; anything else is a
  // programming error and throws std::invalid_argument.
  void add(std::string_view name, Handler handler);

  // nullptr when no command of the table has exactly this name (bytes compared, no folding).
  const RegisteredCommand* find(std::string_view name) const;

 private:
  std::vector<RegisteredCommand> commands_;  // in table order
  std::unordered_map<std::string_view, std::size_t> index_;
};

}  // namespace tavrelo::commands
