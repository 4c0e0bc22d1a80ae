#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

#include "services/crash/stack_capture.h"

namespace tavrelo::crash {

// The program's own fatal check: thrown where a state that must not happen is found. It carries
// the place of the check and the stack at that moment, so the crash log names both even after
// the stack has unwound to the thread's supervisor.
class Panic : public std::runtime_error {
 public:
  Panic(const std::string& message, const std::source_location& where, const StackCapture& stack)
      : std::runtime_error(message), where_(where), stack_(stack) {}

  const std::source_location& where() const { return where_; }
  const StackCapture& stack() const { return stack_; }

 private:
  std::source_location where_;
  StackCapture stack_;
};

// Ends the calling supervised thread (or the program, on the main thread) with a Panic.
[[noreturn]] void fatal(const std::string& message,
                        std::source_location where = std::source_location::current());

}  // namespace tavrelo::crash

// A fatal check with the caller's file:line:column.
#define TAVRELO_FATAL(message) ::tavrelo::crash::fatal((message), std::source_location::current())
