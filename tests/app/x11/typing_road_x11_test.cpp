#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/x11/desktop_x11_fixture.h"
#include "app/x11/fixture_app_process.h"

// Typing on while expansions run, on a desktop with a window manager and a Tk text box, keys
// sent through XTEST at a steady rate as a person types.
namespace tavrelo::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kKeyword = ";sig";
constexpr const char* kPhrase = "Best regards, Ann Example";

// "zz1 ;sig zz2 ;sig … ;sig zzend" and what it becomes.
std::pair<std::string, std::string> sentence(int keywords) {
  std::string typed;
  std::string expected;
  for (int i = 1; i <= keywords; ++i) {
    const std::string marker = "zz" + std::to_string(i);
    typed += marker + " " + kKeyword + " ";
    expected += marker + " " + kPhrase + " ";
  }
  return {typed + "zzend", expected + "zzend"};
}

// Keys typed per second, as a person types steadily or a quick burst.
class TypingRoadX11 : public DesktopX11Test, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override { start_on_desktop(BoxKind::tk, {{kKeyword, kPhrase}}); }
};

// Keys typed while an expansion erases, pastes and restores are held and follow the phrase: none
// lost, doubled or moved, at any rate, the next keyword often typed before the last one is through;
// and the road is whole afterwards: a lone keyword typed later expands. Text only: how fast the
// phrases arrive is the benchmark's.
TEST_P(TypingRoadX11, KeysTypedDuringExpansionsFollowThemAndALoneKeywordStillExpands) {
  constexpr int kKeywords = 8;
  const auto [typed, expected] = sentence(kKeywords);
  typer_->type(typed, std::chrono::microseconds(1'000'000 / GetParam()));
  // Bounded by what a loaded two-core machine needs, not by a rate the test asks for.
  EXPECT_TRUE(wait_for_expansions(kKeywords, 60s));
  EXPECT_EQ(app_->wait_for_text(expected, 60s), expected);

  typer_->tap("Escape");
  ASSERT_EQ(app_->wait_for_text(""), "");
  typer_->type(std::string("x ") + kKeyword, 60ms);
  EXPECT_EQ(app_->wait_for_text(std::string("x ") + kPhrase, 30s), std::string("x ") + kPhrase);
}

INSTANTIATE_TEST_SUITE_P(KeysPerSecond, TypingRoadX11, ::testing::Values(10, 30, 100),
                         [](const auto& info) { return std::to_string(info.param); });

// An application that comes to the paste late, as on a busy machine, and takes keys while it waits
// for the content (Tk does): the keys held during the expansion still follow the phrase.
class LatePasteX11 : public DesktopX11Test {
 protected:
  void SetUp() override { start_on_desktop(BoxKind::tk_late_paste, {{kKeyword, kPhrase}}); }
};

TEST_F(LatePasteX11, KeysTypedWhileTheApplicationIsLateToPasteFollowThePhrase) {
  typer_->type(std::string("zz1 ") + kKeyword + " and more", 100ms);
  const std::string expected = std::string("zz1 ") + kPhrase + " and more";
  EXPECT_EQ(app_->wait_for_text(expected, 30s), expected);
}

// A terminal reads Ctrl+V as a control character: each gets the text its own way, whole.
class TerminalX11 : public DesktopX11Test, public ::testing::WithParamInterface<BoxKind> {
 protected:
  void SetUp() override {
    start_on_desktop(GetParam(), {{kKeyword, kPhrase}, {"ru;", "Привет 👋"}, {"doc;", std::string("see ") + kKeyword}});
  }
};

TEST_P(TerminalX11, ExpansionsArriveWholeInATerminal) {
  typer_->type(std::string("Hello ") + kKeyword + " end", 40ms);
  const std::string expected = std::string("Hello ") + kPhrase + " end";
  EXPECT_EQ(app_->wait_for_text(expected), expected);
  typer_->type(" ru;", 40ms);
  EXPECT_EQ(app_->wait_for_text(expected + " Привет 👋"), expected + " Привет 👋");

  // What an expansion types is not the user's typing: a keyword at its end stays as it is.
  typer_->type(" doc;", 40ms);
  const std::string quoted = expected + " Привет 👋 see " + kKeyword;
  EXPECT_EQ(app_->wait_for_text(quoted), quoted);
  typer_->type(" end", 40ms);
  EXPECT_EQ(app_->wait_for_text(quoted + " end"), quoted + " end");
}

// A terminal busy for a while reads the typed characters later than the program typed them: those
// outside its layout must still come out as typed, not as nothing.
TEST_P(TerminalX11, ATerminalBusyWhileTheTextIsTypedStillShowsItWhole) {
  app_->pause();
  typer_->type("Hello ru;", 40ms);
  const bool expanded = wait_for_expansions(1, 60s);
  // Seconds behind, as a terminal on a loaded desktop can be.
  std::this_thread::sleep_for(3s);
  app_->resume();
  ASSERT_TRUE(expanded);
  EXPECT_EQ(app_->wait_for_text("Hello Привет 👋"), "Hello Привет 👋");
}

INSTANTIATE_TEST_SUITE_P(XtermAndVte, TerminalX11, ::testing::Values(BoxKind::xterm, BoxKind::vte),
                         [](const auto& info) { return info.param == BoxKind::xterm ? "xterm" : "vte"; });

// Sentences typed with xdotool, which holds each key down for half the time between two keys as a
// person does. Its keys and the program's come through the same XTEST device, where a key down
// for one is down for the other. Each line: xdotool's commands, and the box's text after them.
struct HeldKeysCase {
  std::vector<std::vector<std::string>> commands;  // each a command and its arguments
  std::string expected;
};

class HeldKeysX11 : public DesktopX11Test, public ::testing::WithParamInterface<BoxKind> {
 protected:
  void SetUp() override {
    start_on_desktop(GetParam(), {{kKeyword, kPhrase}, {";zq", "Head office: 12 Main Street"}});
  }

  // The keys of `commands` at `per_second` keys a second, into an empty box.
  // One xdotool run per command: `type` takes every argument after it as text.
  static void type_with_xdotool(const std::vector<std::vector<std::string>>& commands, int per_second) {
    for (const auto& command : commands) {
      std::vector<std::string> argv{"xdotool", command.front(), "--delay", std::to_string(1000 / per_second)};
      argv.insert(argv.end(), command.begin() + 1, command.end());
      ASSERT_TRUE(run_tool(argv).has_value());
    }
  }
};

// Keys typed while an expansion runs come after its text, in order and once each: a space, Return,
// Backspace, the keyword's own last letter, letters of the inserted text.
TEST_P(HeldKeysX11, KeysTypedDuringAnExpansionAllArriveInOrder) {
  const HeldKeysCase cases[] = {
      {{{"type", "Please sign ;sig and send it today."}},
       "Please sign Best regards, Ann Example and send it today."},
      {{{"type", "Visit ;zq xx"}, {"key", "BackSpace", "BackSpace"}, {"type", "and call us today."}},
       "Visit Head office: 12 Main Street and call us today."},
      {{{"type", "Sign ;sig\ngreat day"}}, "Sign Best regards, Ann Example\ngreat day"},
  };
  int expansions = 0;
  for (const int per_second : {10, 25, 50}) {
    for (const HeldKeysCase& c : cases) {
      SCOPED_TRACE(std::to_string(per_second) + " keys/s: " + c.expected);
      typer_->tap("Escape");
      ASSERT_EQ(app_->wait_for_text(""), "");
      type_with_xdotool(c.commands, per_second);
      // Bounded by what a loaded two-core machine needs, not by a rate the test asks for.
      EXPECT_TRUE(wait_for_expansions(++expansions, 60s));
      EXPECT_EQ(app_->wait_for_text(c.expected, 30s), c.expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TerminalsAndTk, HeldKeysX11, ::testing::Values(BoxKind::xterm, BoxKind::vte, BoxKind::tk),
                         [](const auto& info) {
                           switch (info.param) {
                             case BoxKind::xterm:
                               return "xterm";
                             case BoxKind::vte:
                               return "vte";
                             default:
                               return "tk";
                           }
                         });

}  // namespace
}  // namespace tavrelo::testing
