#include "services/crash/fatal.h"

namespace tavrelo::crash {

void fatal(const std::string& message, SourcePlace where) {
  throw Panic(message, where, StackCapture::here());
}

}  // namespace tavrelo::crash
