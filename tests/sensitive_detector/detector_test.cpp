#include "sensitive_detector/detector.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrelo::sensitive_detector {
namespace {

// 44 characters of base64 alphabet with few repeats: well above 4.5 bits per byte.
constexpr std::string_view kRandomToken = "q8Zr3Lx0Vb7Nw2Pk5Ty9Hc4Jm6Gd1Sf+Ae/Ru=Io_Ku-";

struct SensitiveCase {
  const char* name;
  std::string text;
  bool sensitive;
};

class SensitiveTextTest : public ::testing::TestWithParam<SensitiveCase> {};

TEST_P(SensitiveTextTest, Decides) {
  EXPECT_EQ(is_sensitive_text(GetParam().text), GetParam().sensitive);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SensitiveTextTest,
    ::testing::Values(SensitiveCase{"password_line", "password: hunter2", true},
                      SensitiveCase{"password_word_alone", "please type your password", false},
                      SensitiveCase{"card_plain", "4111111111111111", true},
                      SensitiveCase{"card_blank_groups", "card 4111 1111 1111 1111 exp", true},
                      SensitiveCase{"card_hyphen_groups", "4111-1111-1111-1111", true},
                      SensitiveCase{"twelve_digits", "order 123456789012 shipped", false},
                      SensitiveCase{"pem_header", "-----BEGIN RSA PRIVATE KEY-----\nMIIE...", true},
                      SensitiveCase{"pem_public_header", "-----BEGIN PUBLIC KEY-----", false},
                      SensitiveCase{"jwt", "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.sig-nature_1", true},
                      SensitiveCase{"api_key_quoted", R"(api_key = "abcd1234efgh")", true},
                      SensitiveCase{"api_key_short_value", "api_key=abc", false},
                      SensitiveCase{"env_secret", "DB_PASSWORD=supersecret1", true},
                      SensitiveCase{"phone", "call me at +62 812 3456 7890", true},
                      SensitiveCase{"email_labelled", "email: someone@example.com", true},
                      SensitiveCase{"email_reset", "Password reset requested for someone@example.com", true},
                      SensitiveCase{"email_unlabelled", "write to someone@example.com", false},
                      SensitiveCase{"otp_code", "Your OTP 482913", true},
                      SensitiveCase{"non_latin_digits_card",
                                    "\u0664\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661"
                                    "\u0661\u0661\u0661\u0661\u0661",
                                    true},
                      SensitiveCase{"random_token_among_words",
                                    "token for you " + std::string(kRandomToken) + " thanks", true},
                      SensitiveCase{"token_after_unicode_space", "x\u00A0" + std::string(kRandomToken), true},
                      SensitiveCase{"plain_prose", "Meeting moved to Thursday afternoon.", false},
                      SensitiveCase{"empty", "", false}),
    [](const auto& info) { return info.param.name; });

// Credentials written the way people write them, and the prose, times, numbers and addresses
// that look a little like them but are not.
INSTANTIATE_TEST_SUITE_P(
    Credentials, SensitiveTextTest,
    ::testing::Values(
        SensitiveCase{"password_is_phrase", "my vpn password is Tr0ub4dor&3xyz ok.", true},
        SensitiveCase{"password_was_phrase", "The wifi Password was: hunter22", true},
        SensitiveCase{"pin_is_digits", "my PIN is 4821", true},
        SensitiveCase{"kata_sandi_adalah", "kata sandi saya adalah Rahasia99", true},
        SensitiveCase{"user_password_pair", "login with admin:Sup3rS3cret! please.", true},
        SensitiveCase{"user_password_pair_quoted", "creds \"deploy:Wint3r-is-here\"", true},
        SensitiveCase{"url_credentials", "postgres://app:PgPassw0rd99@db.internal:5432/prod", true},
        SensitiveCase{"url_credentials_https", "clone https://bob:tok3n@git.example.com/repo.git", true},
        SensitiveCase{"aws_key_id", "AKIAIOSFODNN7EXAMPLE", true},
        SensitiveCase{"aws_key_id_in_text", "key id ASIAY34FZKBOKMUTVV7A for the bucket", true},
        SensitiveCase{"google_api_key", "AIzaSyDaGmWKa4JsXZ-HjGw7ISLn_3namBGewQe", true},
        SensitiveCase{"github_token", "ghp_A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q7r8", true},
        SensitiveCase{"gitlab_token", "glpat-xY7_zQ9kLm2NpR4sT6vW", true},
        SensitiveCase{"slack_token", "xoxb-123456789012-abcdefABCDEF", true},
        SensitiveCase{"stripe_live_key", "sk_live_4eC39HqLyjWDarjtT1zdp7dc", true},
        SensitiveCase{"password_is_prose", "Your password is incorrect, try again.", false},
        SensitiveCase{"password_is_required", "A password is required. The password was Changed.", false},
        SensitiveCase{"pin_is_measure", "the pin is 3mm wide", false},
        SensitiveCase{"times", "Standup at 09:30, lunch 12:00-13:15, call at 16:45:30.", false},
        SensitiveCase{"ratio_and_verse", "Shot in 16:9, see John 3:16 and Note:see below", false},
        SensitiveCase{"labels", "Re:Meeting Subject:Hello TODO:fix error:FileNotFound", false},
        SensitiveCase{"host_port", "open localhost:8080 or 192.168.1.10:3000", false},
        SensitiveCase{"code_scope", "use std::vector<int> and C:\\Users\\Name1", false},
        SensitiveCase{"link_without_password", "see https://user@example.com/a:b and mailto:ann@example.com",
                      false},
        SensitiveCase{"link_with_port", "https://example.com:8443/path@v2", false},
        SensitiveCase{"us_phone", "call +1 (555) 123-4567 or 555-867-5309", false},
        SensitiveCase{"product_code", "order SKU:ABC-12345 today", false},
        SensitiveCase{"aws_prefix_in_prose", "AKIA is the prefix; AKIAIOSFODNN7EXAMPL is one short", false},
        SensitiveCase{"lower_case_key_like", "akiaiosfodnn7example", false}),
    [](const auto& info) { return info.param.name; });

TEST(SecretTokenTest, ShapesThatAreNeverTokens) {
  EXPECT_TRUE(looks_like_secret_token(kRandomToken));
  EXPECT_TRUE(looks_like_secret_token("  " + std::string(kRandomToken) + "\n"));
  // Version-4 UUIDs and commit hashes are identifiers, not secrets.
  EXPECT_FALSE(looks_like_secret_token("3f2b8c1e-9d4a-4b7e-8c2d-1a2b3c4d5e6f"));
  EXPECT_FALSE(looks_like_secret_token("3F2B8C1E-9D4A-4B7E-8C2D-1A2B3C4D5E6F"));
  EXPECT_FALSE(looks_like_secret_token("9fceb02d0ae598e95dc970b74767f19372d61af8"));
  // Length bounds: 31 and 129 bytes of the same high-entropy alphabet.
  const std::string long_alphabet =
      std::string(kRandomToken) + std::string(kRandomToken) + std::string(kRandomToken);
  EXPECT_FALSE(looks_like_secret_token(long_alphabet.substr(0, 31)));
  EXPECT_TRUE(looks_like_secret_token(long_alphabet.substr(0, 32)));
  EXPECT_TRUE(looks_like_secret_token(long_alphabet.substr(0, 128)));
  EXPECT_FALSE(looks_like_secret_token(long_alphabet.substr(0, 128) + "x"));
  // Low entropy and foreign bytes.
  EXPECT_FALSE(looks_like_secret_token(std::string(40, 'a')));
  EXPECT_FALSE(looks_like_secret_token(std::string(kRandomToken) + "!"));
}

TEST(SecretTokenTest, OtherThresholdSkipsTheIdentifierExclusions) {
  const std::string_view hash = "9fceb02d0ae598e95dc970b74767f19372d61af8";
  EXPECT_FALSE(token_is_secret(hash, kDefaultEntropyThreshold));
  EXPECT_TRUE(token_is_secret(hash, 3.0));
  EXPECT_FALSE(token_is_secret(hash, 5.0));
}

TEST(ShannonEntropyTest, BitsPerByte) {
  EXPECT_DOUBLE_EQ(shannon_entropy(""), 0.0);
  EXPECT_DOUBLE_EQ(shannon_entropy("aaaa"), 0.0);
  EXPECT_DOUBLE_EQ(shannon_entropy("abab"), 1.0);
  EXPECT_DOUBLE_EQ(shannon_entropy("abcd"), 2.0);
  EXPECT_GT(shannon_entropy(kRandomToken), 4.5);
}

}  // namespace
}  // namespace tavrelo::sensitive_detector
