#pragma once

#include <vector>

#include "platform/data_protection.h"

namespace tavrelo::platform::local {

// The user's data protection under keys held elsewhere: the first key protects, and a blob opens
// under whichever of them it was protected with.
class KeySetProtection final : public DataProtection {
 public:
  // `keys` is not empty; each is a key of the protection's cipher.
  explicit KeySetProtection(std::vector<Bytes> keys) : keys_(std::move(keys)) {}

  Result<Bytes> protect(std::span<const std::uint8_t> plain) override;
  Result<Bytes> unprotect(std::span<const std::uint8_t> blob) override;

 private:
  const std::vector<Bytes> keys_;
};

}  // namespace tavrelo::platform::local
