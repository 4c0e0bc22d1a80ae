#include "core/tokenizer/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavrelo::tokenizer {
namespace {

struct Utf8Case {
  const char* label;
  std::string text;
  std::optional<std::size_t> first_invalid;
  std::string repaired;  // "?" stands for U+FFFD
};

std::string with_replacements(std::string text) {
  std::string out;
  for (const char c : text) out += c == '?' ? std::string("\uFFFD") : std::string(1, c);
  return out;
}

TEST(Utf8, FindsAndReplacesIllFormedSequences) {
  const Utf8Case cases[] = {
      {"ascii", "plain", std::nullopt, "plain"},
      {"all lengths", "\u00e9\u4e2d\U0001F600", std::nullopt, "\u00e9\u4e2d\U0001F600"},
      {"lone continuation", "a\x80z", 1, "a?z"},
      {"invalid lead", "\xC0\xAF\xFF", 0, "???"},
      {"overlong three-byte", "\xE0\x80\xAF", 0, "???"},
      {"surrogate", "x\xED\xA0\x80", 1, "x???"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0, "????"},
      {"truncated four-byte at end", "ok\xF0\x9F\x98", 2, "ok?"},
      {"truncated before ascii", "\xE4\xB8z", 0, "?z"},
      {"highest code point", "\xF4\x8F\xBF\xBF", std::nullopt, "\xF4\x8F\xBF\xBF"},
  };
  for (const Utf8Case& example : cases) {
    EXPECT_EQ(find_invalid_utf8(example.text), example.first_invalid) << example.label;
    EXPECT_EQ(replace_invalid_utf8(example.text), with_replacements(example.repaired)) << example.label;
  }
}

}  // namespace
}  // namespace tavrelo::tokenizer
