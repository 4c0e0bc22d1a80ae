#include "sensitive_detector/masking.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrelo::sensitive_detector {
namespace {

constexpr std::string_view kTokenA = "q8Zr3Lx0Vb7Nw2Pk5Ty9Hc4Jm6Gd1Sf+Ae/Ru=Io_Ku-";
constexpr std::string_view kTokenB = "Zm9vYmFyQmF6UXV4Nzc3OTk5MTIzNDU2Nzg5MGFiY2RlZg";

struct MaskCase {
  const char* name;
  std::string input;
  std::string masked;
  std::optional<std::string> summary;
};

class MaskingTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskingTest, Masks) {
  const auto& c = GetParam();
  const MaskedText result = mask_sensitive_text(c.input);
  EXPECT_EQ(result.text, c.masked);
  EXPECT_EQ(result.summary, c.summary);
  EXPECT_EQ(result.redacted, c.summary.has_value());
}

const std::string kOne = "1 sensitive span redacted before sending to AI.";

INSTANTIATE_TEST_SUITE_P(
    Table, MaskingTest,
    ::testing::Values(
        MaskCase{"api_key_line", "api_key=abcdefghij0123456789", "ap[REDACTED]", kOne},
        MaskCase{"card_counts_once", "pay 4111111111111111 now", "pay 41[REDACTED] now", kOne},
        MaskCase{"nothing_found", "Lunch at noon?", "Lunch at noon?", std::nullopt},
        // The same secret twice: both places are masked.
        MaskCase{"repeated_secret", "pin: 4321 then again pin: 4321", "pi[REDACTED] then again pi[REDACTED]",
                 "2 sensitive spans redacted before sending to AI."},
        MaskCase{"finding_repeated_bare", "password: Tr0ub4dor and later Tr0ub4dor",
                 "pa[REDACTED] and later Tr0ub4dor", kOne},
        MaskCase{"token_inside_link_only", "see https://example.com/?k=" + std::string(kTokenA),
                 "see https://example.com/?k=" + std::string(kTokenA), std::nullopt},
        MaskCase{"token_in_link_and_outside",
                 std::string(kTokenA) + " https://example.com/" + std::string(kTokenB),
                 "q8[REDACTED] https://example.com/" + std::string(kTokenB), kOne},
        MaskCase{"password_phrase", "my vpn password is Tr0ub4dor&3xyz ok.", "my vpn pa[REDACTED] ok.", kOne},
        MaskCase{"url_credentials", "db postgres://app:PgPassw0rd99@db.internal:5432/prod",
                 "db po[REDACTED]/prod", kOne},
        MaskCase{"aws_key_id", "id AKIAIOSFODNN7EXAMPLE.", "id AK[REDACTED].", kOne},
        MaskCase{"fenced_code_spared", "```\npassword: x1\n```", "```\npassword: x1\n```", std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(MaskingTest, TokenOutsideProtectedSpansExposesTheOnesInside) {
  const std::string fenced = "```\n" + std::string(kTokenB) + "\n```";
  EXPECT_FALSE(mask_sensitive_text(fenced).redacted);
  const MaskedText result = mask_sensitive_text(std::string(kTokenA) + "\n" + fenced);
  EXPECT_EQ(result.text, "q8[REDACTED]\n```\nZm[REDACTED]\n```");
  EXPECT_EQ(result.summary, "2 sensitive spans redacted before sending to AI.");
}

TEST(MaskingTest, MultiByteStartKeepsNoSplitCharacter) {
  // Arabic-Indic digits are two bytes each: the kept prefix is the whole first digit.
  const std::string card =
      "\u0664\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661\u0661"
      "\u0661\u0661";
  EXPECT_EQ(mask_sensitive_text("n " + card).text, "n \u0664[REDACTED]");
  // A three-byte first character keeps nothing of it.
  EXPECT_EQ(mask_sensitive_text("\u20ACpassword: x").text, "\u20ACpa[REDACTED]");
}

// Thousands of findings, half of them one number repeated: each is masked once, where it stands.
TEST(MaskingTest, ALargeTextOfRepeatedAndDistinctFindingsIsMaskedWhole) {
  std::string text;
  std::string expected;
  constexpr int kNumbers = 3300;  // about 52 KB
  for (int i = 0; i < kNumbers; ++i) {
    const std::string suffix = std::to_string(1000 + i % 9000);
    text += (i % 2 == 0 ? std::string("0812-3456-7890") : "0813-" + suffix + "-" + suffix) + "; ";
    expected += "08[REDACTED]; ";
  }
  ASSERT_GT(text.size(), 52'000u);
  const std::string url = "https://example.com/" + std::string(kTokenB);
  const MaskedText result = mask_sensitive_text(url + " " + text + std::string(kTokenA));
  EXPECT_TRUE(result.text == url + " " + expected + "q8[REDACTED]") << "the masked text differs";
  EXPECT_EQ(result.summary, std::to_string(kNumbers + 1) + " sensitive spans redacted before sending to AI.");
}

TEST(MaskingTest, LowerThresholdMasksHexHashes) {
  const std::string hash = "9fceb02d0ae598e95dc970b74767f19372d61af8";
  EXPECT_FALSE(mask_sensitive_text("commit " + hash).redacted);
  EXPECT_EQ(mask_sensitive_text("commit " + hash, 3.5).text, "commit 9f[REDACTED]");
}

}  // namespace
}  // namespace tavrelo::sensitive_detector
