#include "utils/utf8.h"

#include <gtest/gtest.h>

namespace tavrelo::utf8 {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf8, ReplacesEachMaximalInvalidSubpart) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain é 日本 🎉", "plain é 日本 🎉"},
      {"a\xFF"
       "b",
       "a" + kFffd + "b"},
      {"\xE6\x97"
       "x",
       kFffd + "x"},                                        // truncated three-byte character: one replacement
      {"\xF0\x9F\x8E", kFffd},                              // truncated at the end
      {"\xC0\xAF", kFffd + kFffd},                          // overlong form: each byte
      {"\xED\xA0\x80", kFffd + kFffd + kFffd},              // surrogate
      {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // past U+10FFFF
      {"\x80\x80", kFffd + kFffd},                          // stray continuation bytes
      // Long ASCII runs are checked a word at a time: faults just after one, and split across words.
      {"0123456789abcdef\x80", "0123456789abcdef" + kFffd},
      {"0123456\xE6\x97\xA5 ok 89abcdef", "0123456\xE6\x97\xA5 ok 89abcdef"},
      {"0123456\xE6\x97 not 89abcdef", "0123456" + kFffd + " not 89abcdef"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(to_valid(input), expected);
    EXPECT_EQ(is_valid(input), input == expected);
  }
}

TEST(Utf8, CountsAndCutsByCharacters) {
  const std::string text = "é日🎉a";
  EXPECT_EQ(count_chars(text), 4u);
  EXPECT_EQ(first_chars(text, 0), "");
  EXPECT_EQ(first_chars(text, 2), "é日");
  EXPECT_EQ(first_chars(text, 3), "é日🎉");
  EXPECT_EQ(first_chars(text, 10), text);
  // By bytes: é is 2, 日 is 3, 🎉 is 4.
  EXPECT_EQ(first_bytes(text, 1), "");
  EXPECT_EQ(first_bytes(text, 4), "é");
  EXPECT_EQ(first_bytes(text, 5), "é日");
  EXPECT_EQ(first_bytes(text, 8), "é日");
  EXPECT_EQ(first_bytes(text, 10), text);
}

TEST(Utf8, CollapsesRunsOfWhiteSpaceToOneBlank) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {" \t\n ", ""},
      {"  a  b ", "a b"},
      {"Beli\u3000susu\u00a0\u2028 dan\u0085teh", "Beli susu dan teh"},
      {"a\u200bb", "a\u200bb"},  // a zero-width space is not white space
      {"é,  日!", "é, 日!"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(collapse_white_space(text), expected) << text;
}

TEST(Utf8, TrimsWhiteSpaceOfEveryScriptAtBothEnds) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"\t\v\f\r\n a b \r\n", "a b"},
      {"\u3000\u00a0susu\u2029\u0085", "susu"},
      {" \u00e9t\u00e9 ", "\u00e9t\u00e9"},  // multi-byte letters at the ends stay
      {"\u200bx\u200b", "\u200bx\u200b"},    // a zero-width space is not white space
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(trim_white_space(text), expected) << text;
}

TEST(Utf8, AppendsScalarValuesAndReplacesOthers) {
  std::string out;
  for (char32_t c : {U'A', U'é', U'日', U'🎉', char32_t{0xD800}, char32_t{0x110000}}) append(out, c);
  EXPECT_EQ(out, "Aé日🎉" + kFffd + kFffd);
}

}  // namespace
}  // namespace tavrelo::utf8
