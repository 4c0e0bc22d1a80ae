#include "utils/secure_choice.h"

#include <cstring>

#include "utils/random.h"

namespace tavrelo {

std::uint32_t SecureChoice::next_word() {
  if (used_ + sizeof(std::uint32_t) > block_.size()) {
    fill_secure_random(block_);
    used_ = 0;
  }
  std::uint32_t word = 0;
  std::memcpy(&word, block_.data() + used_, sizeof word);
  used_ += sizeof word;
  return word;
}

std::size_t SecureChoice::index_below(std::size_t count) {
  const auto bound = static_cast<std::uint64_t>(count);
  // Rejecting the top partial range keeps every index equally likely.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % bound);
  for (;;) {
    const std::uint64_t word = next_word();
    if (word < limit) return static_cast<std::size_t>(word % bound);
  }
}

}  // namespace tavrelo
