#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>

#include "database/connection.h"
#include "support/sim_program_fixture.h"

// The main road from outside: snippets added with `tavrelo invoke`, typed with `tavrelo sim`.
namespace tavrelo::testing {
namespace {

std::string repeated(std::string_view text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

class TypingSim : public SimProgramTest {
 protected:
  // Stores `count` more snippets ("kw0", "kw1" …) straight into the database, in one transaction,
  // all newer than the ones added before, so matching walks past them first.
  void seed_snippets(int count) {
    auto connection = database::Connection::open((data_ / "tavrelo.db").string()).value();
    ASSERT_TRUE(connection.execute("BEGIN").ok());
    auto insert = connection
                      .prepare(
                          "INSERT INTO snippets (uuid, name, keyword, snippet, created_at, modified_at) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?5)")
                      .value();
    for (int i = 0; i < count; ++i) {
      char uuid[37];
      std::snprintf(uuid, sizeof uuid, "00000000-0000-4000-8000-%012d", i);
      const std::string keyword = "kw" + std::to_string(i);
      ASSERT_TRUE(insert.bind_text(1, uuid).ok());
      ASSERT_TRUE(insert.bind_text(2, "Snippet " + keyword).ok());
      ASSERT_TRUE(insert.bind_text(3, keyword).ok());
      ASSERT_TRUE(insert.bind_text(4, "Expansion of " + keyword).ok());
      ASSERT_TRUE(insert.bind_text(5, "2999-01-01T00:00:00Z").ok());
      ASSERT_TRUE(insert.run().ok());
      insert.reset();
    }
    ASSERT_TRUE(connection.execute("COMMIT").ok());
  }
};

TEST_F(TypingSim, TheKeywordIsReplacedWhereItWasTyped) {
  add_snippet("sig", "Best regards");
  EXPECT_EQ(sim("app notepad.exe\ntype Hi sig\n"), "Hi Best regards");
  EXPECT_EQ(sim("app notepad.exe\ntype sig, bye\n"), "Best regards, bye");
}

TEST_F(TypingSim, CaseFollowsTheTypedKeywordForCaseInsensitiveSnippets) {
  add_snippet("sig", "best regards", {{"case_sensitivity", "CaseInsensitive"}});
  EXPECT_EQ(sim("app notepad.exe\ntype SIG Sig sIg\n"), "BEST REGARDS Best Regards best regards");
}

TEST_F(TypingSim, StrictKeywordsNeedABoundaryLooseOnesDoNot) {
  add_snippet("sig", "S");
  add_snippet("brb", "be right back", {{"matching_mode", "Loose"}});
  EXPECT_EQ(sim("app notepad.exe\ntype desisig (sig xbrb\n"), "desisig (S xbe right back");
}

TEST_F(TypingSim, ApplicationListsAndDisabledSnippets) {
  add_snippet("sig", "Best regards", {{"app_whitelist", "winword.exe"}});
  add_snippet("adr", "Main Street 1", {{"app_blacklist", "notepad"}});
  add_snippet("off", "never", {{"enabled", false}});
  EXPECT_EQ(sim("app notepad.exe\ntype sig adr off\n"), "sig adr off");
  EXPECT_EQ(sim("app winword.exe\ntype sig adr off\n"), "Best regards Main Street 1 off");
}

TEST_F(TypingSim, PasswordFieldsAndClicksAddNothing) {
  add_snippet("sig", "Best regards");
  EXPECT_EQ(sim("app notepad.exe\npassword on\ntype sig\n"), "sig");
  EXPECT_EQ(sim("app notepad.exe\ntype si\nclick\ntype g\n"), "sig");
}

TEST_F(TypingSim, MultiLineAndCharactersBeyondTheBasicPlane) {
  add_snippet("ml;", "Dear team,\nthanks \xF0\x9F\x98\x80");
  EXPECT_EQ(sim("app notepad.exe\ntype x ml;\n"), "x Dear team,\nthanks \xF0\x9F\x98\x80");
}

TEST_F(TypingSim, ThePasteLeavesTheClipboardAsItWasWhenOutputToTheClipboardIsOff) {
  add_snippet("sig", "Best regards");
  invoke("set_preference", {{"key", "snippet_output_to_clipboard"}, {"value", "false"}});
  // The restore comes 300 ms after the paste, and the paste itself after the typing, in the
  // background. On a loaded machine the expansion alone has taken seconds, so a run whose Ctrl+V
  // came before the restore is tried again with a longer wait; a restore that never comes fails
  // every run.
  std::string text;
  for (int wait_ms : {1500, 5000, 15000}) {
    text = sim("app notepad.exe\nclip BEFORE\ntype sig \nwait " + std::to_string(wait_ms) + "\nkey ctrl+v\n");
    if (text != "Best regards Best regards") break;
  }
  EXPECT_EQ(text, "Best regards BEFORE");
}

TEST_F(TypingSim, TheExpandedTextStaysOnTheClipboardByDefault) {
  add_snippet("sig", "Best regards");
  EXPECT_EQ(sim("app notepad.exe\nclip BEFORE\ntype sig \nwait 600\nkey ctrl+v\n"),
            "Best regards Best regards");
}

TEST_F(TypingSim, BuiltInPinAndPasswordTriggers) {
  EXPECT_TRUE(std::regex_match(sim("app notepad.exe\ntype pin: !pin \n"), std::regex("pin: [0-9]{4}")));
  EXPECT_TRUE(std::regex_match(sim("app notepad.exe\ntype !pin10\n"), std::regex("[0-9]{10}")));
  const std::string password = sim("app notepad.exe\ntype !pwd12 \n");
  EXPECT_EQ(password.size(), 12u) << password;
}

// Keys pressed while an expansion replaces text are held and replayed after it, so no keyword is
// lost and no character lands inside an expansion.
TEST_F(TypingSim, FiftyKeywordsTypedAHundredKeysASecondAllExpandInOrder) {
  add_snippet("sig", "Best regards");
  EXPECT_EQ(sim("app notepad.exe\nspeed 10\ntype " + repeated("sig ", 50) + "\n"),
            repeated("Best regards ", 50));
}

// A library this large takes tens of milliseconds to read and index, which happens as the
// program starts, while the first keys already arrive.
TEST_F(TypingSim, FiftyKeywordsTypedFiveHundredKeysASecondRightAfterStartWithTenThousandSnippets) {
  add_snippet("sig", "Best regards");
  seed_snippets(9999);
  EXPECT_EQ(sim("app notepad.exe\nspeed 2\ntype " + repeated("sig ", 50) + "\n"),
            repeated("Best regards ", 50));
}

}  // namespace
}  // namespace tavrelo::testing
