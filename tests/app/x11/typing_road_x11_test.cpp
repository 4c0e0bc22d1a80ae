#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/x11/x11_program_fixture.h"
#include "support/window_manager.h"
#include "support/xtest_typer.h"
#include "support/xvfb_display.h"

// Typing on while expansions run, on a desktop with a window manager and a Tk text box, keys
// sent through XTEST at a steady rate as a person types.
namespace tavrelo::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kKeyword = ";sig";
constexpr const char* kPhrase = "Best regards, Ann Example";

// The program and a box of `kind` on a desktop with a window manager, the snippets added.
class DesktopX11Test : public X11ProgramTest {
 protected:
  void start_on_desktop(BoxKind kind, const std::vector<std::pair<std::string, std::string>>& snippets) {
    ASSERT_TRUE(shared_xvfb_display().running()) << "Xvfb could not be started";
    manager_ = std::make_unique<WindowManager>(shared_xvfb_display().name());
    ASSERT_TRUE(manager_->running()) << "openbox did not take the display";
    box_kind_ = kind;
    X11ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const auto& [keyword, text] : snippets) add_snippet(keyword, text);
    ASSERT_TRUE(start_program());
    typer_ = std::make_unique<XTestTyper>();
    ASSERT_TRUE(typer_->ok());
  }

  void SetUp() override {}

  void TearDown() override {
    if (manager_) X11ProgramTest::TearDown();
    manager_.reset();
  }

  std::unique_ptr<WindowManager> manager_;
  std::unique_ptr<XTestTyper> typer_;
};

class TypingRoadX11 : public DesktopX11Test {
 protected:
  void SetUp() override { start_on_desktop(BoxKind::tk, {{kKeyword, kPhrase}}); }

  void clear_box() {
    typer_->tap("Escape");
    EXPECT_EQ(app_->wait_for_text(""), "");
  }

  // "zz01 ;sig zz02 ;sig … ;sig zzend" and what it becomes.
  static std::pair<std::string, std::string> sentence(int keywords) {
    std::string typed;
    std::string expected;
    for (int i = 1; i <= keywords; ++i) {
      const std::string marker = "zz" + std::to_string(i);
      typed += marker + " " + kKeyword + " ";
      expected += marker + " " + kPhrase + " ";
    }
    return {typed + "zzend", expected + "zzend"};
  }
};

// Keys typed while an expansion erases, pastes and restores are held and follow the phrase:
// none lost, doubled or moved, at any rate; and the road is whole afterwards.
TEST_F(TypingRoadX11, KeysTypedDuringExpansionsFollowThemAndALoneKeywordStillExpands) {
  const std::chrono::microseconds intervals[] = {100ms, 33ms, 10ms};
  for (const auto interval : intervals) {
    SCOPED_TRACE(std::to_string(1'000'000 / interval.count()) + " keys/s");
    clear_box();
    const auto [typed, expected] = sentence(8);
    typer_->type(typed, interval);
    EXPECT_EQ(app_->wait_for_text(expected, 30s), expected);

    clear_box();
    typer_->type(std::string("x ") + kKeyword, 60ms);
    EXPECT_EQ(app_->wait_for_text(std::string("x ") + kPhrase), std::string("x ") + kPhrase);
  }
}

// A terminal reads Ctrl+V as a control character: each gets the text its own way, whole.
class TerminalX11 : public DesktopX11Test, public ::testing::WithParamInterface<BoxKind> {
 protected:
  void SetUp() override { start_on_desktop(GetParam(), {{kKeyword, kPhrase}, {"ru;", "Привет 👋"}}); }
};

TEST_P(TerminalX11, ExpansionsArriveWholeInATerminal) {
  typer_->type(std::string("Hello ") + kKeyword + " end", 40ms);
  const std::string expected = std::string("Hello ") + kPhrase + " end";
  EXPECT_EQ(app_->wait_for_text(expected), expected);
  typer_->type(" ru;", 40ms);
  EXPECT_EQ(app_->wait_for_text(expected + " Привет 👋"), expected + " Привет 👋");
}

INSTANTIATE_TEST_SUITE_P(XtermAndVte, TerminalX11, ::testing::Values(BoxKind::xterm, BoxKind::vte),
                         [](const auto& info) { return info.param == BoxKind::xterm ? "xterm" : "vte"; });

}  // namespace
}  // namespace tavrelo::testing
