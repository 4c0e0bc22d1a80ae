#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace tavrelo::crash {

// The return addresses of the calling thread's stack, innermost first; a fixed array, so taking
// it allocates nothing.
class StackCapture {
 public:
  static constexpr std::size_t kMaxFrames = 64;

  // The stack at the point of the call (this function's own frame left out).
  static StackCapture here();

  std::span<void* const> frames() const { return {frames_.data(), count_}; }
  // One line per frame, "binary(function+offset) [address]", function names demangled.
  std::string render() const;

 private:
  std::array<void*, kMaxFrames> frames_{};
  std::size_t count_ = 0;
};

}  // namespace tavrelo::crash
