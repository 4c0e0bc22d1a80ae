#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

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

class TypingRoadX11 : public X11ProgramTest {
 protected:
  TypingRoadX11() { box_kind_ = BoxKind::tk; }

  void SetUp() override {
    ASSERT_TRUE(shared_xvfb_display().running()) << "Xvfb could not be started";
    manager_ = std::make_unique<WindowManager>(shared_xvfb_display().name());
    ASSERT_TRUE(manager_->running()) << "openbox did not take the display";
    X11ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    add_snippet(kKeyword, kPhrase);
    ASSERT_TRUE(start_program());
    typer_ = std::make_unique<XTestTyper>();
    ASSERT_TRUE(typer_->ok());
  }

  void TearDown() override {
    X11ProgramTest::TearDown();
    manager_.reset();
  }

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

  std::unique_ptr<WindowManager> manager_;
  std::unique_ptr<XTestTyper> typer_;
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

}  // namespace
}  // namespace tavrelo::testing
