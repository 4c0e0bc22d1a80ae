#include "logging/stderr_output.h"

#include <cstdio>

namespace tavrelo::log {

void write_to_stderr(std::string_view text) noexcept {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace tavrelo::log
