#include "platform/data_protection.h"

#include "utils/base64.h"

namespace tavrelo::platform {

Result<std::string> protect_text(DataProtection& protection, std::string_view plain) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(plain.data());
  TAVRELO_ASSIGN_OR_RETURN(const Bytes blob, protection.protect(std::span(bytes, plain.size())));
  return std::string(kProtectedTextPrefix) + base64_encode(blob);
}

Result<std::string> unprotect_text(DataProtection& protection, std::string_view stored) {
  if (!stored.starts_with(kProtectedTextPrefix)) return Error("The value is not protected");
  TAVRELO_ASSIGN_OR_RETURN(const Bytes blob, base64_decode(stored.substr(kProtectedTextPrefix.size())));
  TAVRELO_ASSIGN_OR_RETURN(const Bytes plain, protection.unprotect(blob));
  return std::string(plain.begin(), plain.end());
}

}  // namespace tavrelo::platform
