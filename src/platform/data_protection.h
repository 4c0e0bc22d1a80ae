#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "utils/result.h"

// The current user's data protection: secrets at rest are bound to a per-user key that never
// leaves this machine.
namespace tavrelo::platform {

class DataProtection {
 public:
  virtual ~DataProtection() = default;

  // An opaque blob only `unprotect` of the same user's key turns back into the bytes.
  virtual Result<Bytes> protect(std::span<const std::uint8_t> plain) = 0;
  // Fails for a blob that was altered or protected with another key.
  virtual Result<Bytes> unprotect(std::span<const std::uint8_t> blob) = 0;
};

// The stored text form of a protected value: this prefix, then the standard base64 of the blob.
inline constexpr std::string_view kProtectedTextPrefix = "dpapi:";

Result<std::string> protect_text(DataProtection& protection, std::string_view plain);
// Fails without the prefix, for base64 that is not canonical, or when unprotecting fails; the
// bytes come back as they were protected (not checked as UTF-8).
Result<std::string> unprotect_text(DataProtection& protection, std::string_view stored);

}  // namespace tavrelo::platform
