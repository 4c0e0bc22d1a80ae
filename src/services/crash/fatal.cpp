#include "services/crash/fatal.h"

namespace tavrelo::crash {

void fatal(const std::string& message, std::source_location where) {
  throw Panic(message, where, StackCapture::here());
}

}  // namespace tavrelo::crash
