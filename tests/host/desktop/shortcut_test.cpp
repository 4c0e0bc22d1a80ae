#include "host/desktop/shortcut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/desktop/global_shortcuts.h"

namespace tavrelo::host {
namespace {

Shortcut parsed(std::string_view text) {
  auto shortcut = parse_shortcut(text);
  EXPECT_TRUE(shortcut.ok()) << text << ": " << (shortcut.ok() ? "" : shortcut.error_text());
  return shortcut.ok() ? *shortcut : Shortcut{};
}

struct ParseCase {
  std::string text;
  std::string canonical;
};

class ShortcutParses : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ShortcutParses, ToItsCanonicalText) {
  EXPECT_EQ(parsed(GetParam().text).text(), GetParam().canonical);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ShortcutParses,
    ::testing::Values(ParseCase{"Ctrl+[", "Ctrl+["}, ParseCase{"Ctrl+]", "Ctrl+]"},
                      ParseCase{"Ctrl+Shift+Space", "Ctrl+Shift+Space"}, ParseCase{"Alt+D", "Alt+D"},
                      ParseCase{"CommandOrControl+Shift+V", "Ctrl+Shift+V"},
                      ParseCase{"CmdOrCtrl+Alt+R", "Ctrl+Alt+R"}, ParseCase{"Alt + Space", "Alt+Space"},
                      ParseCase{"  Ctrl+Alt+K  ", "Ctrl+Alt+K"}, ParseCase{"F9", "F9"},
                      ParseCase{"f24", "F24"}, ParseCase{"shift+alt+ctrl+super+a", "Ctrl+Alt+Shift+Super+A"},
                      ParseCase{"Control+Option+KeyQ", "Ctrl+Alt+Q"}, ParseCase{"Command+Digit1", "Super+1"},
                      ParseCase{"Ctrl+BracketLeft", "Ctrl+["}, ParseCase{"Shift+Escape", "Shift+Esc"},
                      ParseCase{"Ctrl+ArrowUp", "Ctrl+Up"}, ParseCase{"Alt+Numpad5", "Alt+Num5"},
                      ParseCase{"Ctrl+Alt+S", "Ctrl+Alt+S"}, ParseCase{"VolumeUp", "VolumeUp"}));

TEST(Shortcut, AliasesOfOneCombinationAreEqual) {
  EXPECT_EQ(parsed("CommandOrControl+Shift+K"), parsed("Ctrl+Shift+K"));
  EXPECT_EQ(parsed("Ctrl+["), parsed("control+bracketleft"));
  EXPECT_NE(parsed("Ctrl+K"), parsed("Alt+K"));
  EXPECT_NE(parsed("Ctrl+K"), parsed("Ctrl+Num1"));
}

TEST(Shortcut, RefusalsNameTheirKind) {
  struct Case {
    std::string text;
    std::string error_start;
  };
  for (const Case& c : std::vector<Case>{{"", "empty token"},
                                         {"   ", "empty token"},
                                         {"Ctrl++", "empty token"},
                                         {"Ctrl+", "empty token"},
                                         {"Ctrl+Foo", "unsupported key \"Foo\""},
                                         {"Ctrl+F25", "unsupported key"},
                                         {"Ctrl+Shift", "invalid shortcut format"},
                                         {"A+Ctrl", "invalid shortcut format"},
                                         {"Ctrl+A+B", "invalid shortcut format"}}) {
    auto result = parse_shortcut(c.text);
    ASSERT_FALSE(result.ok()) << c.text;
    EXPECT_TRUE(result.error_text().starts_with(c.error_start)) << c.text << " -> " << result.error_text();
  }
}

TEST(GlobalShortcuts, PressAndReleaseReachTheRegisteredHandler) {
  GlobalShortcuts shortcuts;
  std::vector<std::string> seen;
  ASSERT_TRUE(shortcuts
                  .register_text("Ctrl+[",
                                 [&](const ShortcutEvent& event) {
                                   seen.push_back(event.shortcut.text() +
                                                  (event.state == ShortcutState::pressed ? " down" : " up"));
                                 })
                  .ok());
  EXPECT_TRUE(shortcuts.press(parsed("control+bracketleft")));
  EXPECT_TRUE(shortcuts.release(parsed("Ctrl+[")));
  EXPECT_FALSE(shortcuts.press(parsed("Ctrl+]")));
  EXPECT_EQ(seen, (std::vector<std::string>{"Ctrl+[ down", "Ctrl+[ up"}));
}

TEST(GlobalShortcuts, SecondRegistrationOfACombinationFails) {
  GlobalShortcuts shortcuts;
  ASSERT_TRUE(shortcuts.register_text("Ctrl+Shift+V", [](const ShortcutEvent&) {}).ok());
  Status again = shortcuts.register_text("CommandOrControl+Shift+V", [](const ShortcutEvent&) {});
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error_text(), "Shortcut Ctrl+Shift+V is already registered");

  shortcuts.set_taken_elsewhere(parsed("Alt+Space"), true);
  EXPECT_FALSE(shortcuts.register_text("Alt+Space", [](const ShortcutEvent&) {}).ok());
  shortcuts.set_taken_elsewhere(parsed("Alt+Space"), false);
  EXPECT_TRUE(shortcuts.register_text("Alt+Space", [](const ShortcutEvent&) {}).ok());
}

TEST(GlobalShortcuts, ParseFailureIsReportedAsAParseError) {
  GlobalShortcuts shortcuts;
  Status status = shortcuts.register_text("Ctrl+Nope", [](const ShortcutEvent&) {});
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error_text(), "parse error: unsupported key \"Nope\"");
}

TEST(GlobalShortcuts, UnregisterOneOrAll) {
  GlobalShortcuts shortcuts;
  int presses = 0;
  for (auto text : {"Ctrl+[", "Ctrl+]", "Alt+D"}) {
    ASSERT_TRUE(shortcuts.register_text(text, [&](const ShortcutEvent&) { ++presses; }).ok());
  }
  ASSERT_TRUE(shortcuts.unregister(parsed("Ctrl+]")).ok());
  EXPECT_FALSE(shortcuts.unregister(parsed("Ctrl+]")).ok());
  EXPECT_FALSE(shortcuts.press(parsed("Ctrl+]")));
  EXPECT_EQ(shortcuts.registered().size(), 2u);

  shortcuts.unregister_all();
  EXPECT_FALSE(shortcuts.press(parsed("Ctrl+[")));
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(shortcuts.register_text("Ctrl+[", [](const ShortcutEvent&) {}).ok());
}

TEST(GlobalShortcuts, HandlerMayReregisterItsOwnShortcut) {
  GlobalShortcuts shortcuts;
  Shortcut shortcut = parsed("Ctrl+Alt+K");
  int presses = 0;
  std::function<void(const ShortcutEvent&)> handler = [&](const ShortcutEvent&) {
    ++presses;
    EXPECT_TRUE(shortcuts.unregister(shortcut).ok());
    EXPECT_TRUE(shortcuts.register_shortcut(shortcut, handler).ok());
  };
  ASSERT_TRUE(shortcuts.register_shortcut(shortcut, handler).ok());
  EXPECT_TRUE(shortcuts.press(shortcut));
  EXPECT_TRUE(shortcuts.press(shortcut));
  EXPECT_EQ(presses, 2);
}

}  // namespace
}  // namespace tavrelo::host
