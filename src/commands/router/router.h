#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "commands/router/args.h"
#include "commands/router/payload.h"
#include "commands/router/registry.h"
#include "utils/json.h"
#include "utils/result.h"
#include "utils/threads/runtime.h"

namespace tavrelo::commands {

// Answers the page exactly once: the command's JSON result, or the error text it receives.
using Responder = std::function<void(Result<Json>)>;

// One call from a page, as the bridge delivers it. The router takes it over whole.
struct Invocation {
  std::string window_label;
  std::string command;
  Payload payload;
};

// "Command {} not found", the answer to a name outside the command table.
std::string command_not_found_text(std::string_view command);
// "Command {} is not available in this build", the answer of a command whose area is not built.
std::string command_not_available_text(std::string_view command);

// The single entry from the pages to native code. Keeps no state between calls and takes no lock.
class Router {
 public:
  Router(std::shared_ptr<const CommandRegistry> registry, runtime::Runtime& runtime);

  // False when no command has this name: the invocation is dropped unanswered and the caller
  // answers `command_not_found_text`. Otherwise the responder is called exactly once: before
  // this returns for an inline command, from a runtime task for a spawned one.
  bool invoke(Invocation invocation, Responder responder);

  // Runs one command and waits for its answer; an unknown name is an error.
  Result<Json> invoke_and_wait(Invocation invocation);

 private:
  std::shared_ptr<const CommandRegistry> registry_;
  runtime::Runtime& runtime_;
};

}  // namespace tavrelo::commands
