#include "platform/sim/script/script_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <sstream>

#include "hook_thread.h"
#include "platform/sim_fixture.h"

namespace tavrelo::platform::tests {
namespace {

using sim::run_script;
using sim::ScriptOptions;

class ScriptRunnerTest : public SimFixture {
 protected:
  Result<sim::ScriptOutcome> run(const std::string& script, std::function<Status()> settle_program = {}) {
    std::istringstream in(script);
    ScriptOptions options;
    options.settle_program = std::move(settle_program);
    options.sleep = [this](std::chrono::milliseconds pause) { pauses_.push_back(pause); };
    return run_script(in, *desktop_, options);
  }

  std::vector<std::chrono::milliseconds> pauses_;
};

TEST_F(ScriptRunnerTest, TypingBackspacesAndPastingYieldsTheEditedText) {
  const auto outcome =
      run("app notepad.exe\n"
          "type hello\n"
          "key backspace 2\n"
          "clip X\n"
          "key ctrl+v\n");
  ASSERT_TRUE(outcome.ok()) << outcome.error_text();
  EXPECT_EQ(outcome->text, "helX");
}

TEST_F(ScriptRunnerTest, ClipWaitsForAClipboardHeldOpenAndGivesUpAfterAWhile) {
  auto held = platform_->clipboard().open(0);
  ASSERT_TRUE(held.ok());
  std::istringstream script("app a.exe\nclip X\nkey ctrl+v\n");
  ScriptOptions options;
  int pauses = 0;
  options.sleep = [&](std::chrono::milliseconds) {
    if (++pauses == 3) (*held)->close();
  };
  const auto outcome = run_script(script, *desktop_, options);
  ASSERT_TRUE(outcome.ok()) << outcome.error_text();
  EXPECT_EQ(outcome->text, "X");

  auto kept = platform_->clipboard().open(0);
  ASSERT_TRUE(kept.ok());
  EXPECT_EQ(run("clip Y\n").error_text(), "line 1: The clipboard is held by another program");
  EXPECT_EQ(pauses_.size(), 99u);
}

TEST_F(ScriptRunnerTest, ScriptsProduceTheTextAnEditorWouldHold) {
  struct Case {
    const char* script;
    const char* text;
  };
  const Case cases[] = {
      {"app a.exe\ntype one\\ntwo\\tthree\n", "one\ntwo\tthree"},
      {"app a.exe\ntype back\\\\slash\n", "back\\slash"},
      {"# a comment\n\napp a.exe\ntype Hello World!\n", "Hello World!"},
      {"app a.exe\ntype abc\nkey shift+left 2\nkey ctrl+c\nkey end\nkey ctrl+v\n", "abcbc"},
      {"app a.exe\ntype abc\nkey ctrl+a\ntype z\n", "z"},
      {"app a.exe\ntype first\napp b.exe\ntype second\nfocus a.exe\ntype !\n", "first!"},
      {"app a.exe\ntype héllo ☃ 😀\n", "héllo ☃ 😀"},
      {"app a.exe\ntype ab\nkey left\nkey delete\n", "a"},
      {"app a.exe\ntype line\nkey enter\nkey escape\ntype next\n", "line\nnext"},
      {"app a.exe\r\ntype crlf\r\n", "crlf"},
  };
  for (const auto& [script, text] : cases) {
    recreate();
    const auto outcome = run(script);
    ASSERT_TRUE(outcome.ok()) << script << ": " << outcome.error_text();
    EXPECT_EQ(outcome->text, text) << script;
  }
}

TEST_F(ScriptRunnerTest, ErrorsNameTheLineThatFailed) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"app a.exe\njump now\n", "line 2: unknown action \"jump now\""},
      {"# comment\nfocus nothing.exe\n", "line 2: no application \"nothing.exe\""},
      {"app a.exe\nkey ctrl+nope\n", "line 2: unknown key \"nope\""},
      {"app a.exe\nkey a+b\n", "line 2: \"a+b\" holds a key that is not a modifier before its last key"},
      {"app a.exe\n\nkey enter x\n", "line 3: the repeat count must be a whole number, not \"x\""},
      {"speed fast\n", "line 1: speed must be a whole number, not \"fast\""},
      {"app a.exe\npassword maybe\n", "line 2: password takes on, off or undetermined, not \"maybe\""},
      {"password on\n", "line 1: password needs a focused application"},
      {"app\n", "line 1: app needs an executable name"},
      {"click twice\n", "line 1: unknown action \"click twice\""},
  };
  for (const auto& [script, error] : cases) {
    recreate();
    const auto outcome = run(script);
    ASSERT_FALSE(outcome.ok()) << script;
    EXPECT_EQ(outcome.error_text(), error);
  }
}

TEST_F(ScriptRunnerTest, TheTextIsReadOnlyAfterTheProgramSettledAndNotWhenItCouldNot) {
  bool settled = false;
  const auto outcome = run("app a.exe\ntype ab\n", [&] {
    settled = true;
    return Status{};
  });
  ASSERT_TRUE(outcome.ok()) << outcome.error_text();
  EXPECT_TRUE(settled);
  EXPECT_EQ(outcome->text, "ab");

  recreate();
  const auto unsettled = run("app a.exe\ntype ab\n", [] { return Status(Error("still busy")); });
  ASSERT_FALSE(unsettled.ok());
  EXPECT_EQ(unsettled.error_text(), "still busy");
}

TEST_F(ScriptRunnerTest, TypingPausesBySpeedAndWaitPassesTime) {
  ASSERT_TRUE(run("app a.exe\ntype ab\nspeed 5\ntype c\nwait 250\n").ok());
  using std::chrono::milliseconds;
  EXPECT_EQ(pauses_, (std::vector{milliseconds(40), milliseconds(40), milliseconds(5), milliseconds(250)}));
}

TEST_F(ScriptRunnerTest, TypedKeysPassTheKeyboardHookAndASwallowedKeyNeverArrives) {
  std::atomic<int> seen_downs{0};
  HookThread hook(*platform_, {[&](const KeyEvent& event) {
                                 if (event.is_down()) ++seen_downs;
                                 return event.vk == vk::letter('X') ? HookVerdict::swallow
                                                                    : HookVerdict::pass;
                               },
                               nullptr});
  ASSERT_TRUE(hook.keyboard_hook().ok());
  const auto outcome = run("app a.exe\ntype axb\n");
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome->text, "ab");
  EXPECT_EQ(seen_downs, 3);
}

TEST_F(ScriptRunnerTest, PasswordLineSetsTheFocusedFieldsVerdict) {
  ASSERT_TRUE(run("app a.exe\npassword on\n").ok());
  EXPECT_EQ(platform_->automation().focused_password_verdict(), PasswordVerdict::password);
  ASSERT_TRUE(run("password undetermined\n").ok());
  EXPECT_EQ(platform_->automation().focused_password_verdict(), PasswordVerdict::undetermined);
}

TEST_F(ScriptRunnerTest, LogListsTheRecordsInjectedIntoTheFocusedApp) {
  const auto app = start_app("a.exe");
  const InputRecord records[] = {InputRecord::unicode_unit(u'q', false),
                                 InputRecord::unicode_unit(u'q', true)};
  platform_->injection().send_input(records);
  const auto outcome = run("focus a.exe\n");
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome->text, "q");
  ASSERT_EQ(outcome->log_lines.size(), 2u);
  EXPECT_EQ(outcome->log_lines[0],
            R"({"call":1,"vk":0,"scan":113,"up":false,"extended":false,"unicode":true})");
  EXPECT_EQ(app.window, desktop_->focused_app()->window);
}

}  // namespace
}  // namespace tavrelo::platform::tests
