#include "utils/hmac_sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrelo {
namespace {

struct HmacCase {
  std::string key;
  std::string message;
  std::string hex;
};

// Published HMAC-SHA256 test vectors: short keys, a key of the block size's neighbourhood and
// keys longer than the 64-byte block (hashed first).
TEST(HmacSha256, KnownVectors) {
  const HmacCase cases[] = {
      {std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
  };
  for (const auto& [key, message, hex] : cases) EXPECT_EQ(hmac_sha256_hex(key, message), hex) << message;
}

}  // namespace
}  // namespace tavrelo
