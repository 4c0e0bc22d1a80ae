#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "app/x11/desktop_x11_fixture.h"
#include "app/x11/fixture_app_process.h"
#include "support/busy_load.h"
#include "support/eventually.h"

// The erase of a typed keyword in a Tk text box on a desktop with a window manager: every
// character of the keyword goes, after an input form as after a plain expansion, on an idle
// machine and on one whose cores are all busy.
namespace tavrelo::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kFormKeyword = ";hi";
constexpr const char* kFormSnippet = "Hi #{input:Name|Bob}!";
constexpr const char* kFormTitle = "Tavrelo Input";
constexpr const char* kPlainKeyword = ";sig";
constexpr const char* kPlainPhrase = "Best regards, Ann Example";

enum class Machine { idle, loaded };

std::ostream& operator<<(std::ostream& out, Machine machine) {
  return out << (machine == Machine::idle ? "idle" : "loaded");
}

class KeywordEraseX11 : public DesktopX11Test, public ::testing::WithParamInterface<Machine> {
 protected:
  void SetUp() override {
    start_on_desktop(BoxKind::tk, {{kFormKeyword, kFormSnippet}, {kPlainKeyword, kPlainPhrase}});
    if (!IsSkipped() && !HasFatalFailure() && GetParam() == Machine::loaded)
      load_ = std::make_unique<BusyLoad>(4);
  }
  void TearDown() override {
    load_.reset();
    DesktopX11Test::TearDown();
  }

  // Bounded by what a loaded machine needs to bring a web view up.
  static bool wait_for_front(bool in_front, const std::string& title, std::chrono::seconds timeout = 60s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      if (window_in_front(title) == in_front) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // Enter in the form answers it with its default, pressed once the keys go to the form (before,
  // it would reach the box, whose keys the expansion holds and replays after the answer). A page
  // still coming up when the window is in front misses the key: it is pressed again while the
  // form stays.
  ::testing::AssertionResult answer_form() {
    for (int attempt = 0; attempt < 4; ++attempt) {
      if (!window_in_front(kFormTitle)) return ::testing::AssertionSuccess();
      (void)eventually([] { return keys_go_to(kFormTitle); }, 20s);
      typer_->tap("Return");
      if (wait_for_front(false, kFormTitle, 20s)) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the form never took the answer";
  }

  std::unique_ptr<BusyLoad> load_;
};

// The form takes the focus while the keyword waits in the box (a Tk box, whose windows do not
// name their process) and gets the keys typed into it, the keys the expansion holds elsewhere
// notwithstanding. Once it is answered the focus goes back and the whole keyword is replaced,
// form after form; waiting on the user is no stall of the listener.
TEST_P(KeywordEraseX11, AnAnsweredInputFormReplacesTheWholeKeyword) {
  for (int form = 1; form <= 3; ++form) {
    SCOPED_TRACE(form);
    typer_->tap("Escape");
    ASSERT_EQ(app_->wait_for_text(""), "");
    typer_->type(std::string("x ") + kFormKeyword, 60ms);
    ASSERT_TRUE(wait_for_front(true, kFormTitle)) << "the form never came in front";
    ASSERT_TRUE(answer_form());
    EXPECT_EQ(app_->wait_for_text("x Hi Bob!", 60s), "x Hi Bob!");
    ASSERT_TRUE(wait_for_front(true, "Tavrelo fixture"));
  }
  EXPECT_EQ(log_text().find("Trigger listener disarmed"), std::string::npos);
}

// Keys the user types into the application while the form waits are in the application already:
// the erase takes them with the keyword, and they come after the phrase, once.
TEST_P(KeywordEraseX11, KeysTypedIntoTheApplicationWhileTheFormWaitsComeAfterThePhraseOnce) {
  typer_->type(std::string("x ") + kFormKeyword, 60ms);
  ASSERT_TRUE(wait_for_front(true, kFormTitle)) << "the form never came in front";
  ASSERT_TRUE(eventually([] { return keys_go_to(kFormTitle); }, 20s));
  ASSERT_TRUE(app_->focus());
  typer_->type("ab", 60ms);
  ASSERT_EQ(app_->wait_for_text("x ;hiab"), "x ;hiab");
  (void)run_tool({"xdotool", "search", "--name", kFormTitle, "windowactivate"});
  ASSERT_TRUE(wait_for_front(true, kFormTitle)) << "the form did not come back in front";
  ASSERT_TRUE(answer_form());
  EXPECT_EQ(app_->wait_for_text("x Hi Bob!ab", 60s), "x Hi Bob!ab");
}

// Quitting while a form waits on the user ends the program without waiting for the form's
// five-minute time-out; the keyword stays as typed.
TEST_P(KeywordEraseX11, AQuitWhileAFormIsOpenEndsTheProgramAndKeepsTheKeyword) {
  typer_->type(std::string("x ") + kFormKeyword, 60ms);
  ASSERT_TRUE(wait_for_front(true, kFormTitle)) << "the form never came in front";
  EXPECT_EQ(quit_within(60s), 0);
  EXPECT_EQ(app_->wait_for_text("x ;hi"), "x ;hi");
}

TEST_P(KeywordEraseX11, APlainExpansionReplacesTheWholeKeyword) {
  std::string expected;
  for (const std::string word : {"Hi", "Yo", "So"}) {
    SCOPED_TRACE(word);
    typer_->type(word + " " + kPlainKeyword + " ", 60ms);
    expected += word + " " + kPlainPhrase + " ";
    ASSERT_EQ(app_->wait_for_text(expected, 60s), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Machines, KeywordEraseX11, ::testing::Values(Machine::idle, Machine::loaded),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

}  // namespace
}  // namespace tavrelo::testing
