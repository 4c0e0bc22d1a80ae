#include "services/crash/stack_capture.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace tavrelo::crash {

namespace {

struct FreeDeleter {
  void operator()(void* block) const { std::free(block); }
};

// "binary(_ZN3foo3barEv+0x1c) [0x...]" with the mangled name replaced by its readable form.
std::string demangled_line(std::string_view line) {
  const auto open = line.find('(');
  const auto plus = line.find('+', open == std::string_view::npos ? 0 : open);
  if (open == std::string_view::npos || plus == std::string_view::npos || plus == open + 1)
    return std::string(line);
  const std::string mangled(line.substr(open + 1, plus - open - 1));
  int status = 0;
  const std::unique_ptr<char, FreeDeleter> readable(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status));
  if (status != 0 || !readable) return std::string(line);
  return std::string(line.substr(0, open + 1)) + readable.get() + std::string(line.substr(plus));
}

}  // namespace

StackCapture StackCapture::here() {
  StackCapture capture;
  std::array<void*, kMaxFrames + 1> raw{};
  const int count = backtrace(raw.data(), static_cast<int>(raw.size()));
  // Leave out this function's own frame.
  for (int at = 1; at < count; ++at) capture.frames_[capture.count_++] = raw[static_cast<std::size_t>(at)];
  return capture;
}

std::string StackCapture::render() const {
  if (count_ == 0) return {};
  const std::unique_ptr<char*, FreeDeleter> symbols(
      backtrace_symbols(frames_.data(), static_cast<int>(count_)));
  std::string text;
  for (std::size_t at = 0; at < count_; ++at) {
    if (at > 0) text += '\n';
    text += symbols ? demangled_line(symbols.get()[at]) : std::string("<unknown frame>");
  }
  return text;
}

}  // namespace tavrelo::crash
