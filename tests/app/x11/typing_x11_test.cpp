#include <gtest/gtest.h>

#include <regex>

#include "app/x11/x11_program_fixture.h"

// Snippets expanding in another application on a real X server, typed with xdotool.
namespace tavrelo::testing {
namespace {

using TypingX11 = X11ProgramTest;

// Each keyword is typed at once and what follows it after the expansion (typing on during an
// expansion is typing_road_x11_test's).
TEST_F(TypingX11, TypedKeywordsExpandInTheFocusedApplication) {
  add_snippet("sig", "Best regards");
  add_snippet("Hey;", "hello there", {{"case_sensitivity", "CaseInsensitive"}});
  add_snippet("ml;", "Dear team,\nthanks");
  add_snippet("ru;", "Привет 👋");
  ASSERT_TRUE(start_program());
  struct Step {
    const char* typed;
    const char* expected;  // the box's whole text afterwards
  };
  const Step steps[] = {
      {"Hi sig", "Hi Best regards"},
      {" HEY;", "Hi Best regards HELLO THERE"},
      {" ml;", "Hi Best regards HELLO THERE Dear team,\nthanks"},
      {" ru;", "Hi Best regards HELLO THERE Dear team,\nthanks Привет 👋"},
  };
  int expanded = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.typed);
    type(step.typed);
    EXPECT_EQ(app_->wait_for_text(step.expected), step.expected);
    EXPECT_TRUE(wait_for_expansions(++expanded));
  }
}

TEST_F(TypingX11, ThePasteLeavesTheUsersClipboardAsItWasWhenOutputToTheClipboardIsOff) {
  add_snippet("sig", "Best regards");
  invoke("set_preference", {{"key", "snippet_output_to_clipboard"}, {"value", "false"}});
  // The application asks for the clipboard only when it handles the paste chord; on a loaded
  // machine that has come after the default 300 ms, when the user's text was already back.
  invoke("set_preference", {{"key", "clipboard_restore_delay"}, {"value", "2000"}});
  ASSERT_TRUE(run_tool({"xclip", "-selection", "clipboard", "-i"}, "BEFORE"));
  ASSERT_TRUE(start_program());
  type("sig");
  EXPECT_EQ(app_->wait_for_text("Best regards"), "Best regards");
  std::optional<std::string> clipboard;
  for (int step = 0; step < 500; ++step) {
    // Bounded: a request that meets the clipboard changing owner may go unanswered.
    clipboard = run_tool({"timeout", "2", "xclip", "-selection", "clipboard", "-o"});
    if (clipboard == "BEFORE") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(clipboard, "BEFORE");
}

TEST_F(TypingX11, TheBuiltInPasswordTriggerTypesAFreshPassword) {
  ASSERT_TRUE(start_program());
  type("pw: !pwd12 ");
  const std::regex password("pw: .{12}");
  std::string text;
  for (int step = 0; step < 500 && !std::regex_match(text, password); ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    text = app_->text();
  }
  EXPECT_TRUE(std::regex_match(text, password)) << text;
  EXPECT_EQ(log_text().find(text.substr(4)), std::string::npos);
}

}  // namespace
}  // namespace tavrelo::testing
