#include "variable/template/fragments.h"

#include <gtest/gtest.h>

namespace tavrelo::variable {
namespace {

std::string marker(std::string_view body) {
  return std::string(1, '\0') + std::string(body) + std::string(1, '\0');
}

TEST(Fragments, ParsesEachMarkerKind) {
  struct Case {
    std::string text;
    std::vector<Fragment> expected;
  };
  const Case cases[] = {
      {"a" + marker("FRAGKEY:tab:3") + "b", {TextFragment{"a"}, KeyFragment{Key::Tab, 3}, TextFragment{"b"}}},
      {marker("FRAGKEY:Enter"), {KeyFragment{Key::Enter, 1}}},
      {marker("FRAGKEY:tab:0"), {KeyFragment{Key::Tab, 0}}},
      {marker("FRAGKEY:tab:-1"), {KeyFragment{Key::Tab, 1}}},
      {marker("FRAGKEY:tab:2:3"), {KeyFragment{Key::Tab, 1}}},
      {marker("FRAGKEY:foo"), {}},
      {marker("FRAGDELAY:250"), {DelayFragment{250}}},
      {marker("FRAGDELAY:1.5"), {}},
      {marker("FRAGSHORTCUT:ctrl+shift+t"), {ShortcutFragment{{Key::Ctrl, Key::Shift}, Key::T}}},
      {marker("FRAGSHORTCUT:Win+1"), {ShortcutFragment{{Key::Windows}, Key::Digit1}}},
      {marker("FRAGSHORTCUT:ctrl+"), {}},
      {marker("FRAGSHORTCUT:ctrl + t"), {}},
      {std::string(1, '\0') + "FRAGAI:hello", {TextFragment{"FRAGAI:hello"}}},
      {std::string("x\0y", 3), {TextFragment{"xy"}}},
      {"x" + marker("FRAGKEY:nope") + "y", {TextFragment{"xy"}}},
      {"", {}},
      {"plain text", {TextFragment{"plain text"}}},
      {marker("FRAGAI:one") + marker("FRAGAI:two"), {AiFragment{"one"}, AiFragment{"two"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_fragments(c.text), c.expected) << c.text;
}

TEST(Fragments, KeyNamesFoldCaseButNotSpaces) {
  EXPECT_EQ(key_from_name("PageUp"), Key::PageUp);
  EXPECT_EQ(key_from_name("print_screen"), Key::PrintScreen);
  EXPECT_EQ(key_from_name("F12"), Key::F12);
  EXPECT_EQ(key_from_name("z"), Key::Z);
  EXPECT_EQ(key_from_name("9"), Key::Digit9);
  EXPECT_EQ(key_from_name(" tab"), std::nullopt);
  EXPECT_EQ(key_from_name("f13"), std::nullopt);
}

TEST(Fragments, AiMarkerRoundTripsAndCannotBeBrokenByItsPrompt) {
  const std::string prompt = std::string("say\0FRAGKEY:enter", 17);
  EXPECT_EQ(parse_fragments("a" + ai_marker(prompt) + "b"),
            (std::vector<Fragment>{TextFragment{"a"}, AiFragment{"sayFRAGKEY:enter"}, TextFragment{"b"}}));
}

}  // namespace
}  // namespace tavrelo::variable
