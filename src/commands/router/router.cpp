#include "commands/router/router.h"

#include <exception>
#include <future>
#include <utility>
#include <variant>

namespace tavrelo::commands {

namespace {

Result<Json> run_command(const RegisteredCommand& command, Invocation invocation) {
  const CommandSpec& spec = *command.spec;
  if (spec.body == BodyKind::raw_bytes && !std::holds_alternative<Bytes>(invocation.payload)) {
    return Error{std::string(spec.name) + " expects a raw binary body"};
  }
  if (!command.handler) return Error{command_not_available_text(spec.name)};

  const CommandCall call{std::move(invocation.window_label),
                         Args(std::move(invocation.command), std::move(invocation.payload))};
  // A throwing library call must not escape into the bridge or a worker thread: the page still
  // gets its one answer.
  try {
    return command.handler(call);
  } catch (const std::exception& failure) {
    return Error{failure.what()};
  } catch (...) {
    return Error{"Command " + std::string(spec.name) + " failed"};
  }
}

// A spawned call's state, shared by the task so that the payload is never copied. If the
// runtime drops the task without running it (it is shutting down), the page is still answered.
class SpawnedCall {
 public:
  SpawnedCall(std::shared_ptr<const CommandRegistry> registry, const RegisteredCommand& command,
              Invocation invocation, Responder responder)
      : registry_(std::move(registry)),
        command_(command),
        invocation_(std::move(invocation)),
        responder_(std::move(responder)) {}
  SpawnedCall(const SpawnedCall&) = delete;
  SpawnedCall& operator=(const SpawnedCall&) = delete;

  ~SpawnedCall() {
    if (responder_) {
      responder_(Error{"Command " + std::string(command_.spec->name) + " was cancelled before it ran"});
    }
  }

  void run() {
    Responder responder = std::exchange(responder_, nullptr);
    responder(run_command(command_, std::move(invocation_)));
  }

 private:
  std::shared_ptr<const CommandRegistry> registry_;  // keeps `command_` alive
  const RegisteredCommand& command_;
  Invocation invocation_;
  Responder responder_;
};

}  // namespace

std::string command_not_found_text(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}

std::string command_not_available_text(std::string_view command) {
  return "Command " + std::string(command) + " is not available in this build";
}

Router::Router(std::shared_ptr<const CommandRegistry> registry, runtime::Runtime& runtime)
    : registry_(std::move(registry)), runtime_(runtime) {}

bool Router::invoke(Invocation invocation, Responder responder) {
  const RegisteredCommand* command = registry_->find(invocation.command);
  if (command == nullptr) return false;

  if (command->spec->kind == CommandKind::inline_call) {
    responder(run_command(*command, std::move(invocation)));
    return true;
  }
  auto call = std::make_shared<SpawnedCall>(registry_, *command, std::move(invocation), std::move(responder));
  runtime_.spawn([call = std::move(call)](const runtime::AbortHandle&) { call->run(); });
  return true;
}

Result<Json> Router::invoke_and_wait(Invocation invocation) {
  const std::string name = invocation.command;
  auto answer = std::make_shared<std::promise<Result<Json>>>();
  auto answered = answer->get_future();
  if (!invoke(std::move(invocation),
              [answer](Result<Json> result) { answer->set_value(std::move(result)); })) {
    return Error{command_not_found_text(name)};
  }
  return answered.get();
}

}  // namespace tavrelo::commands
