#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavrelo {

// Uniform choices from the operating system's secure generator, drawn in blocks so that a long
// password costs one read, not one per character.
class SecureChoice {
 public:
  // A uniformly distributed index in [0, count); count must be at least 1 and below 2^32.
  std::size_t index_below(std::size_t count);

 private:
  std::uint32_t next_word();

  std::array<std::uint8_t, 256> block_{};
  std::size_t used_ = block_.size();
};

}  // namespace tavrelo
