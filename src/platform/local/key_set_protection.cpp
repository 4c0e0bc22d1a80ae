#include "platform/local/key_set_protection.h"

#include "platform/local/key_sealing.h"

namespace tavrelo::platform::local {

Result<Bytes> KeySetProtection::protect(std::span<const std::uint8_t> plain) {
  if (keys_.empty()) return Error("Encryption failed");
  return seal_with_key(keys_.front(), plain);
}

Result<Bytes> KeySetProtection::unprotect(std::span<const std::uint8_t> blob) {
  Result<Bytes> opened = Error("The protected data was altered or belongs to another key");
  for (const Bytes& key : keys_) {
    opened = open_with_key(key, blob);
    if (opened) break;
  }
  return opened;
}

}  // namespace tavrelo::platform::local
