#include "mfa/lock/pin_derivation.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdlib>

namespace tavrelo::mfa {

PinVerifier pbkdf2_hmac_sha256(std::string_view password, std::span<const std::uint8_t> salt,
                               int iterations) {
  PinVerifier verifier{};
  // An empty password or salt still needs valid pointers.
  static constexpr unsigned char kNothing = 0;
  const int derived =
      PKCS5_PBKDF2_HMAC(password.empty() ? reinterpret_cast<const char*>(&kNothing) : password.data(),
                        static_cast<int>(password.size()), salt.empty() ? &kNothing : salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(),
                        static_cast<int>(verifier.size()), verifier.data());
  // Only fails when memory runs out; a verifier of zeros must never be compared against.
  if (derived != 1) std::abort();
  return verifier;
}

bool verifiers_equal(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  if (a.size() != b.size()) return false;
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tavrelo::mfa
