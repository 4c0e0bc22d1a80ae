#include "core/tokenizer/encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tokenizer/cl100k_fixture.h"
#include "core/tokenizer/vocabulary_fixture.h"

namespace tavrelo::tokenizer {
namespace {

using EncoderTest = Cl100kTest;

struct EncodeCase {
  std::string text;
  std::vector<Rank> tokens;
};

// Expected tokens as the reference encoder gives them.
const std::vector<EncodeCase> kEncodeCases = {
    {"hello world", {15339, 1917}},
    {"<|endoftext|>", {27, 91, 8862, 728, 428, 91, 29}},
    {"I'm sure they'll say we've done it, didn't they? I'D SAY YOU'RE RIGHT",
     {40,   2846, 2771, 814, 3358, 2019,  584,   3077,  2884,  433,  11,
      3287, 956,  814,  30,  358,  28805, 85729, 15334, 95253, 28577}},
    {"12345678 1,000,000 3.14159", {4513, 10961, 2495, 220, 16, 11, 931, 11, 931, 220, 18, 13, 9335, 2946}},
    {"    indented code\n\n\n  trailing   ", {262, 1280, 16243, 2082, 1432, 220, 28848, 262}},
    {"fn main() {\n    println!(\"hi\");\n}\n", {8998, 1925, 368, 341, 262, 14069, 17667, 6151, 803, 534}},
    {"日本語のテキスト", {9080, 22656, 45918, 252, 16144, 57933, 62903, 71634}},
    {"👩‍👩‍👧‍👦 👍🏽", {9468, 239, 102, 378,  235, 9468, 239,   102, 378,  235, 9468, 239,
                                            100,  378, 235, 9468, 239, 99,   62904, 235, 9468, 237, 121}},
    {"e\u0301 cafe\u0301", {68, 54939, 42030, 54939}},
    {"a\r\n\r\nb", {64, 881, 65}},
    {"   ", {262}},
    {"\n", {198}},
    {" 's", {364, 82}},
    {"Ünïcödé wörds", {53591, 77, 38672, 66, 3029, 67, 978, 289, 9603, 5469}},
};

TEST_F(EncoderTest, EncodesAsTheReference) {
  for (const EncodeCase& example : kEncodeCases) {
    const Result<std::vector<Rank>> tokens = encoder().encode(example.text);
    ASSERT_TRUE(tokens.ok()) << tokens.error_text();
    EXPECT_EQ(*tokens, example.tokens) << example.text;
  }
}

TEST_F(EncoderTest, DecodeRestoresTheText) {
  for (const EncodeCase& example : kEncodeCases) {
    const Result<std::string> text = encoder().decode(example.tokens);
    ASSERT_TRUE(text.ok()) << text.error_text();
    EXPECT_EQ(*text, example.text);
  }
}

TEST_F(EncoderTest, DecodeKnowsSpecialTokens) {
  const std::vector<Rank> tokens = {15339, 100257, 100276};
  const Result<std::string> text = encoder().decode(tokens);
  ASSERT_TRUE(text.ok()) << text.error_text();
  EXPECT_EQ(*text, "hello<|endoftext|><|endofprompt|>");
}

TEST_F(EncoderTest, DecodeRefusesUnknownTokens) {
  // 100256 falls in the gap between the vocabulary and the first special token.
  for (const Rank unknown : {Rank{100256}, Rank{100261}, Rank{4'000'000'000}}) {
    const std::vector<Rank> tokens = {15339, unknown};
    const Result<std::string> text = encoder().decode(tokens);
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error_text(), "unknown token " + std::to_string(unknown));
  }
}

TEST_F(EncoderTest, DecodeRefusesBytesThatAreNotUtf8) {
  const std::vector<Rank> first_half_of_emoji = {9468, 239};
  const Result<std::string> text = encoder().decode(first_half_of_emoji);
  ASSERT_FALSE(text.ok());
  EXPECT_TRUE(text.error_text().starts_with("Unable to decode into a valid UTF-8 string: "))
      << text.error_text();

  const Result<std::string> bytes = encoder().decode_bytes(first_half_of_emoji);
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(*bytes, "\xF0\x9F\x91");
}

TEST_F(EncoderTest, IllFormedInputIsEncodedAsReplacementCharacters) {
  const Result<std::vector<Rank>> broken = encoder().encode("ab\xC3(\xFF");
  const Result<std::vector<Rank>> repaired = encoder().encode("ab\uFFFD(\uFFFD");
  ASSERT_TRUE(broken.ok() && repaired.ok());
  EXPECT_EQ(*broken, *repaired);
}

TEST_F(EncoderTest, LongPiecesRoundTrip) {
  // Single pieces of 64 KiB go through many rounds of merging.
  constexpr std::size_t kLength = 64 * 1024;
  for (const std::string& text :
       {std::string(kLength, ' ') + "x", std::string(kLength, 'a'), std::string(kLength, '\n'),
        std::string(kLength, '!'), std::string(kLength / 4, 'z') + std::string(kLength / 4, 'q')}) {
    const Result<std::vector<Rank>> tokens = encoder().encode(text);
    ASSERT_TRUE(tokens.ok()) << tokens.error_text();
    EXPECT_LE(tokens->size(), text.size() / 2);  // pairs at least were merged
    const Result<std::string> decoded = encoder().decode(*tokens);
    ASSERT_TRUE(decoded.ok()) << decoded.error_text();
    EXPECT_EQ(*decoded, text);
  }
}

TEST(EncoderCreate, NeedsARankForEverySingleByte) {
  Result<Vocabulary> without_single_bytes = Vocabulary::parse("YQ== 0\nYg== 1\n");
  ASSERT_TRUE(without_single_bytes.ok());
  const Result<std::shared_ptr<const Encoder>> encoder =
      Encoder::create(std::move(without_single_bytes).value(), kCl100kSpecialTokens);
  ASSERT_FALSE(encoder.ok());
  EXPECT_EQ(encoder.error_text(), "vocabulary has no rank for the single byte 0");
}

TEST(EncoderCreate, SmallVocabularyEncodesAndDecodes) {
  const Result<std::shared_ptr<const Encoder>> encoder =
      Encoder::create(vocabulary_with({"lo", "low", " lo", " low"}), kCl100kSpecialTokens);
  ASSERT_TRUE(encoder.ok()) << encoder.error_text();
  const Result<std::vector<Rank>> tokens = (*encoder)->encode("lower low");
  ASSERT_TRUE(tokens.ok());
  EXPECT_EQ(*tokens, (std::vector<Rank>{257, 'e', 'r', 259}));
  const std::vector<Rank> with_special = {257, 100257};
  EXPECT_EQ((*encoder)->decode(with_special).value_or("<failed>"), "low<|endoftext|>");
}

}  // namespace
}  // namespace tavrelo::tokenizer
