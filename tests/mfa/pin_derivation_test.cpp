#include "mfa/lock/pin_derivation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utils/hex.h"
#include "utils/sha256.h"

namespace tavrelo::mfa {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(PinDerivation, ReproducesTheRfc7914Vector) {
  const auto derived = pbkdf2_hmac_sha256("passwd", bytes_of("salt"), 1);
  EXPECT_EQ(to_hex(derived), "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
}

TEST(PinDerivation, PinsLongerThanTheHmacBlockAreHashedFirst) {
  const std::string long_pin(65, '7');
  const auto digest = Sha256().update(long_pin).finish();
  const std::string hashed(digest.begin(), digest.end());
  const auto salt = bytes_of("pepper");
  EXPECT_EQ(to_hex(pbkdf2_hmac_sha256(long_pin, salt, 2)), to_hex(pbkdf2_hmac_sha256(hashed, salt, 2)));
}

TEST(PinDerivation, VerifiersCompareEveryByteAndTheirLengths) {
  const std::vector<std::uint8_t> a(32, 1);
  std::vector<std::uint8_t> b = a;
  EXPECT_TRUE(verifiers_equal(a, b));
  b[31] = 2;
  EXPECT_FALSE(verifiers_equal(a, b));
  b = a;
  b.pop_back();
  EXPECT_FALSE(verifiers_equal(a, b));
}

}  // namespace
}  // namespace tavrelo::mfa
