#include "logging/redaction.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrelo::log {
namespace {

struct RedactionCase {
  const char* name;
  std::string input;
  std::string expected;
};

void PrintTo(const RedactionCase& c, std::ostream* os) { *os << c.name; }

class RedactionTable : public ::testing::TestWithParam<RedactionCase> {
 protected:
  static const RedactionList& redactions() {
    static const RedactionList list = build_redaction_list();
    return list;
  }
};

TEST_P(RedactionTable, RedactsExactlyTheSecretShapes) {
  EXPECT_EQ(redact_log_message(redactions(), GetParam().input), GetParam().expected);
}

const std::string kTwentyAlnum = "abcdEFGH1234ijklMNOP";
const std::string kThirtyAlnum = "abcdEFGH1234ijklMNOP5678qrstUV";

INSTANTIATE_TEST_SUITE_P(
    Rules, RedactionTable,
    ::testing::Values(
        RedactionCase{"plain_text_untouched", "[TRIGGER] expanded 3 chars in notepad.exe",
                      "[TRIGGER] expanded 3 chars in notepad.exe"},
        // Rule 1: bearer tokens.
        RedactionCase{"bearer_lower", "Authorization: bearer abc123 sent", "Authorization: Bearer [REDACTED_TOKEN] sent"},
        RedactionCase{"bearer_mixed_case_all_token_chars", "h=BeArEr\t a-b.c_d~e+f/g== next",
                      "h=Bearer [REDACTED_TOKEN] next"},
        RedactionCase{"bearer_across_line_break", "BEARER\nxyz= tail", "Bearer [REDACTED_TOKEN] tail"},
        RedactionCase{"bearer_every_occurrence", "bearer a, bearer b", "Bearer [REDACTED_TOKEN], Bearer [REDACTED_TOKEN]"},
        RedactionCase{"bearer_without_token", "the bearer \"x\"", "the bearer \"x\""},
        // Rule 2: API secret keys.
        RedactionCase{"api_key_20_chars", "key sk-" + kTwentyAlnum + " used", "key [REDACTED_API_KEY] used"},
        RedactionCase{"api_key_19_chars", "key sk-" + kTwentyAlnum.substr(0, 19) + " used",
                      "key sk-" + kTwentyAlnum.substr(0, 19) + " used"},
        RedactionCase{"api_key_longer_upper_prefix_in_full", "SK-" + kTwentyAlnum + "XYZ789.",
                      "[REDACTED_API_KEY]."},
        // Rule 3: GitHub personal access tokens.
        RedactionCase{"github_token_30_chars", "t=ghp_" + kThirtyAlnum + ";", "t=[REDACTED_GITHUB_TOKEN];"},
        RedactionCase{"github_token_29_chars", "t=ghp_" + kThirtyAlnum.substr(0, 29) + ";",
                      "t=ghp_" + kThirtyAlnum.substr(0, 29) + ";"},
        RedactionCase{"github_token_upper_prefix", "GHP_" + kThirtyAlnum + "ab", "[REDACTED_GITHUB_TOKEN]"},
        // Rule 4: one-time-password URIs, up to the next white space.
        RedactionCase{"totp_uri", "scan otpauth://totp/Acme:bob?secret=JBSWY3DPEHPK3PXP&issuer=Acme done",
                      "scan otpauth://[REDACTED_TOTP_URI] done"},
        RedactionCase{"totp_uri_upper", "OTPAUTH://hotp/x", "otpauth://[REDACTED_TOTP_URI]"},
        // Rule 5: base32 secret parameters.
        RedactionCase{"secret_16_base32", "url?secret=ABCDEFGHIJKLMNOP&x=1", "url?secret=[REDACTED_SECRET]&x=1"},
        RedactionCase{"secret_longer_upper_key", "SECRET=abcdefgh234567ABCDEF", "secret=[REDACTED_SECRET]"},
        RedactionCase{"secret_15_chars", "secret=ABCDEFGHIJKLMNO", "secret=ABCDEFGHIJKLMNO"},
        RedactionCase{"secret_digit_0_early", "secret=ABCDEFGH0JKLMNOPQRST", "secret=ABCDEFGH0JKLMNOPQRST"},
        RedactionCase{"secret_digit_1_at_16th", "secret=ABCDEFGHIJKLMNO1QRST", "secret=ABCDEFGHIJKLMNO1QRST"},
        RedactionCase{"secret_digit_8_first", "secret=8BCDEFGHIJKLMNOPQRST", "secret=8BCDEFGHIJKLMNOPQRST"},
        RedactionCase{"secret_digit_9_middle", "secret=ABCDE9GHIJKLMNOPQRST", "secret=ABCDE9GHIJKLMNOPQRST"},
        RedactionCase{"secret_digit_after_16", "secret=ABCDEFGHIJKLMNOP9", "secret=[REDACTED_SECRET]9"},
        // Rule 6: JSON fields.
        RedactionCase{"json_password", R"({"password": "hunter2", "user": "bob"})",
                      R"({"password": "[REDACTED]", "user": "bob"})"},
        RedactionCase{"json_key_case_kept_spaces_normalised", R"({"API_KEY"  :  "abc"})", R"({"API_KEY": "[REDACTED]"})"},
        RedactionCase{"json_secret_tabs_and_newlines", "{\"Secret\"\n:\t\"x\"}", R"({"Secret": "[REDACTED]"})"},
        RedactionCase{"json_access_token_no_spaces", R"({"access_token":"t0k"})", R"({"access_token": "[REDACTED]"})"},
        RedactionCase{"json_empty_value_untouched", R"({"password": ""})", R"({"password": ""})"},
        RedactionCase{"json_other_key_untouched", R"({"username": "bob"})", R"({"username": "bob"})"},
        // Order: each rule works on the previous rule's output.
        RedactionCase{"bearer_before_api_key", "Authorization: Bearer sk-" + kTwentyAlnum,
                      "Authorization: Bearer [REDACTED_TOKEN]"},
        RedactionCase{"bearer_inside_json_value", R"({"access_token": "Bearer abc"})",
                      R"({"access_token": "[REDACTED]"})"},
        RedactionCase{"invalid_utf8_around_token", "\xff bearer abc \xfe", "\xff Bearer [REDACTED_TOKEN] \xfe"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RedactionList, EveryRuleCompiles) { EXPECT_EQ(build_redaction_list().size(), 6u); }

}  // namespace
}  // namespace tavrelo::log
