#pragma once

#include <atomic>
#include <span>

#include "platform/data_protection.h"

namespace tavrelo::mfa::testing {

// A reversible stand-in for the user's data protection: a marker byte, then the bytes reversed.
// It refuses blobs it did not make, like the real one refuses another user's, and can be made
// unavailable.
class FakeDataProtection final : public platform::DataProtection {
 public:
  Result<platform::Bytes> protect(std::span<const std::uint8_t> plain) override {
    if (!available) return Error("protection unavailable");
    platform::Bytes blob{kMarker};
    blob.insert(blob.end(), plain.rbegin(), plain.rend());
    return blob;
  }
  Result<platform::Bytes> unprotect(std::span<const std::uint8_t> blob) override {
    if (!available || blob.empty() || blob.front() != kMarker) return Error("not ours");
    return platform::Bytes(blob.rbegin(), blob.rend() - 1);
  }

  std::atomic<bool> available{true};

 private:
  static constexpr std::uint8_t kMarker = 0xA5;
};

}  // namespace tavrelo::mfa::testing
