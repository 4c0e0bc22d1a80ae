#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tavrelo::commands {

// Inline commands run on the calling thread and answer before `Router::invoke` returns;
// spawned ones run as a task on the asynchronous runtime.
enum class CommandKind : std::uint8_t { inline_call, spawned };

// What the payload carries: named arguments in a JSON object, or one raw byte body.
enum class BodyKind : std::uint8_t { named_arguments, raw_bytes };

struct CommandSpec {
  std::string_view name;
  CommandKind kind;
  std::uint8_t owner;  // number of the subsystem that defines the command's work
  BodyKind body = BodyKind::named_arguments;
};

// Every command a page may invoke, fixed at build time, in the order names are compared.
std::span<const CommandSpec> command_table();

}  // namespace tavrelo::commands
