#pragma once

#include <stdexcept>
#include <string>

#include "services/crash/source_place.h"
#include "services/crash/stack_capture.h"

namespace tavrelo::crash {

// The program's own fatal check: thrown where a state that must not happen is found. It carries
// the place of the check and the stack at that moment, so the crash log names both even after
// the stack has unwound to the thread's supervisor.
class Panic : public std::runtime_error {
 public:
  Panic(const std::string& message, const SourcePlace& where, const StackCapture& stack)
      : std::runtime_error(message), where_(where), stack_(stack) {}

  const SourcePlace& where() const { return where_; }
  const StackCapture& stack() const { return stack_; }

 private:
  SourcePlace where_;
  StackCapture stack_;
};

// Ends the calling supervised thread (or the program, on the main thread) with a Panic.
[[noreturn]] void fatal(const std::string& message, SourcePlace where = SourcePlace::current());

}  // namespace tavrelo::crash

// A fatal check with the caller's file:line:column.
#define TAVRELO_FATAL(message) ::tavrelo::crash::fatal((message), ::tavrelo::crash::SourcePlace::current())
