#include "utils/secure_token.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>

namespace tavrelo::host {

namespace {
constexpr std::size_t kTokenBytes = 32;
}  // namespace

Result<std::string> generate_secure_token() {
  std::array<unsigned char, kTokenBytes> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    return Error("The system random generator failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  token.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    token.push_back(kHex[byte >> 4]);
    token.push_back(kHex[byte & 0x0f]);
  }
  OPENSSL_cleanse(bytes.data(), bytes.size());
  return token;
}

bool secure_tokens_equal(std::string_view a, std::string_view b) {
  // Only the length may leak; every token we issue has the same length.
  if (a.size() != b.size() || a.empty()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tavrelo::host
