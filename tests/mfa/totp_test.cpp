#include "mfa/codes/totp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfa/vault_error.h"

namespace tavrelo::mfa {
namespace {

const std::string kRfcSecret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";  // "12345678901234567890"

TEST(Hotp, ReproducesTheRfc4226Vectors) {
  const std::string key = "12345678901234567890";
  const std::vector<std::uint8_t> bytes(key.begin(), key.end());
  const std::vector<std::string> expected{"755224", "287082", "359152", "969429", "338314",
                                          "254676", "287922", "162583", "399871", "520489"};
  for (std::uint64_t counter = 0; counter < expected.size(); ++counter)
    EXPECT_EQ(hotp(bytes, counter), expected[counter]) << counter;
}

TEST(Totp, ReproducesTheRfc6238Sha1VectorsCutToSixDigits) {
  struct Case {
    std::string secret;
    std::int64_t time;
    std::string code;
  };
  const std::vector<Case> cases{
      {kRfcSecret, 59, "287082"},         {kRfcSecret, 1111111109, "081804"},
      {kRfcSecret, 1111111111, "050471"}, {kRfcSecret, 1234567890, "005924"},
      {kRfcSecret, 2000000000, "279037"}, {kRfcSecret, 20000000000, "353130"},
      {"JBSWY3DPEHPK3PXP", 59, "996554"}, {kRfcSecret, -5, "755224"},  // before 1970: step 0
  };
  for (const auto& c : cases) {
    const auto code = totp_code_at(c.secret, c.time);
    ASSERT_TRUE(code.ok()) << c.secret << " " << code.error_text();
    EXPECT_EQ(*code, c.code) << c.secret << " at " << c.time;
  }
}

TEST(Totp, AnEightyBitSecretGivesTheCodesOfItsUnpaddedKey) {
  const std::string secret = "JBSWY3DPEHPK3PXP";  // 16 characters, 10 bytes
  const auto key = decode_base32_secret(secret);
  ASSERT_TRUE(key.ok());
  ASSERT_EQ(key->size(), 10u);
  for (std::int64_t time : {0, 59, 1'700'000'000})
    EXPECT_EQ(*totp_code_at(secret, time), hotp(*key, time / 30));
}

TEST(Base32Secret, FollowsTheDecodingRules) {
  struct Case {
    std::string text;
    std::vector<std::uint8_t> bytes;  // empty: refused
  };
  const std::vector<Case> cases{
      {"MZXW6===", {'f', 'o', 'o'}},
      {"mzxw6", {'f', 'o', 'o'}},                  // lower case
      {"MZ XW 6", {'f', 'o', 'o'}},                // spaces inside
      {"MZXW6=anything-after!", {'f', 'o', 'o'}},  // everything after the first "=" is ignored
      {"MZXW6YQ", {'f', 'o', 'o', 'b'}},           // leftover bits dropped
      {"\xC3\x9F\xC3\x9F", {0x94, 0xA5}},          // "ßß" upper-cases to "SSSS"
      {"MZ-XW6", {}},                              // hyphen
      {"MZ\tXW6", {}},                             // tab
      {"MZXW6\n", {}},                             // line break
      {"MZXW1", {}},                               // outside the alphabet
      {"", {}},
      {"====", {}},
      {"M", {}},  // five bits give no byte
  };
  for (const auto& c : cases) {
    const auto decoded = decode_base32_secret(c.text);
    if (c.bytes.empty()) {
      ASSERT_FALSE(decoded.ok()) << c.text;
      EXPECT_EQ(decoded.error_text(), kUnsupportedTotpSecret) << c.text;
    } else {
      ASSERT_TRUE(decoded.ok()) << c.text;
      EXPECT_EQ(*decoded, c.bytes) << c.text;
    }
  }
}

TEST(Totp, RemainingSecondsCountDownEachStep) {
  EXPECT_EQ(totp_remaining_seconds(1'767'225'600), 30);  // a multiple of 30
  EXPECT_EQ(totp_remaining_seconds(1'767'225'629), 1);
  EXPECT_EQ(totp_remaining_seconds(1'767'225'615), 15);
}

}  // namespace
}  // namespace tavrelo::mfa
