#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/x11/x11_program_fixture.h"
#include "database/connection.h"
#include "support/eventually.h"
#include "support/file_text.h"

// Copies made by other applications on a real X server: the clipboard history, and the copy left on
// the clipboard after the program pasted into an application.
namespace tavrelo::testing {
namespace {

using ClipboardX11 = X11ProgramTest;

std::vector<std::string> history_texts(const std::filesystem::path& database) {
  auto connection = database::Connection::open(database.string());
  if (!connection) return {};
  auto statement = connection->prepare("SELECT content FROM clipboard_history ORDER BY id");
  std::vector<std::string> texts;
  if (!statement) return texts;
  while (statement->step().value_or(false)) texts.push_back(statement->column_text(0));
  return texts;
}

// Copies come a while apart: a burst of changes within the debounce is recorded as its last one.
TEST_F(ClipboardX11, EachCopyReachesTheHistoryOnceAndASecretNeverInTheClear) {
  ASSERT_TRUE(start_program());
  const auto copy_and_wait = [&](const std::vector<std::string>& xclip, const std::string& input,
                                 const std::function<bool()>& arrived) {
    ASSERT_TRUE(run_tool(xclip, input));
    for (int step = 0; step < 500 && !arrived(); ++step)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(arrived()) << input;
  };
  const std::vector<std::string> text_copy{"xclip", "-selection", "clipboard", "-i"};
  const auto history_holds = [&](std::size_t count) {
    return [this, count] { return history_texts(data_ / "tavrelo.db").size() == count; };
  };
  copy_and_wait(text_copy, "first copy", history_holds(1));
  copy_and_wait(text_copy, "password: Secr3tValue9", [this] {
    return log_text().find("[CLIPBOARD] Sensitive content detected") != std::string::npos;
  });
  copy_and_wait(text_copy, "last copy", history_holds(2));
  EXPECT_EQ(history_texts(data_ / "tavrelo.db"), (std::vector<std::string>{"first copy", "last copy"}));
  EXPECT_EQ(log_text().find("Secr3tValue9"), std::string::npos);
  EXPECT_EQ(file_text(data_ / "tavrelo.db").find("Secr3tValue9"), std::string::npos);
}

// xclip in the foreground: it owns the selection until it is ended or another program takes it.
class CopyingProgram {
 public:
  explicit CopyingProgram(const std::string& text) {
    const auto pid = run_tool({"sh", "-c",
                               "printf %s \"$0\" | xclip -quiet -selection clipboard -i "
                               ">/dev/null 2>&1 & echo $!",
                               text});
    if (pid) pid_ = std::stoi(*pid);
  }
  ~CopyingProgram() { end(); }
  void end() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    while (::kill(pid_, 0) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

class ClipboardRestoreX11 : public X11ProgramTest {
 protected:
  ClipboardRestoreX11() { with_window_manager_ = true; }

  // Bounded: a request that meets the clipboard changing owner may go unanswered.
  static std::optional<std::string> clipboard_text() {
    return run_tool({"timeout", "2", "xclip", "-selection", "clipboard", "-o"});
  }
  static bool clipboard_becomes(const std::string& text) {
    for (int step = 0; step < 1500; ++step) {
      if (clipboard_text() == text) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  bool history_becomes(const std::vector<std::string>& texts) const {
    for (int step = 0; step < 1500 && history_texts(data_ / "tavrelo.db") != texts; ++step)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return history_texts(data_ / "tavrelo.db") == texts;
  }

  // Opens the menu with its shortcut over the box and, once the menu has the focus, presses Enter
  // until something is inserted (the page takes the key only once its rows have loaded); what was
  // inserted. A menu that loses the focus early hides: it is opened again, a few times at most.
  // Each wait has a deadline: a poll asks xdotool, which a loaded machine slows.
  std::string menu_insertion(const std::string& shortcut, const std::string& title) {
    using std::chrono::seconds;
    const std::string before = app_->text();
    const auto inserted = [&] { return app_->text() != before; };
    const auto menu_focused = [&] { return window_in_front(title); };
    for (int attempt = 0; attempt < 3 && !inserted(); ++attempt) {
      if (!app_->focus()) continue;
      press(shortcut);
      eventually(menu_focused, seconds(45));
      const auto deadline = std::chrono::steady_clock::now() + seconds(30);
      while (menu_focused() && !inserted() && std::chrono::steady_clock::now() < deadline) {
        press("Return");
        eventually(inserted, seconds(2));
      }
      eventually(inserted, seconds(3));
    }
    // The paste arrives whole, after the box's earlier text.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string after = app_->text();
    return after.starts_with(before) ? after.substr(before.size()) : after;
  }
};

// The text is pasted through the clipboard; the user's copy comes back, whether the program it
// was made in still runs or has ended since, and neither the paste nor the return is recorded.
TEST_F(ClipboardRestoreX11, TheUsersCopyIsBackAfterAnExpansionWithOutputToTheClipboardOff) {
  add_snippet("sig", "Best regards, Ann");
  invoke("set_preference", {{"key", "snippet_output_to_clipboard"}, {"value", "false"}});
  // The application asks for the clipboard only when it handles the paste chord; on a loaded
  // machine that can come after the default 300 ms.
  invoke("set_preference", {{"key", "clipboard_restore_delay"}, {"value", "2000"}});
  ASSERT_TRUE(start_program());
  struct Case {
    const char* copy;
    bool copier_ends;
    const char* typed;
    const char* box;
  };
  const Case cases[] = {
      {"ORIGINAL-CLIP", false, "Hi sig", "Hi Best regards, Ann"},
      {"SECOND-CLIP", true, " sig", "Hi Best regards, Ann Best regards, Ann"},
  };
  std::vector<std::string> copies;
  for (const Case& step : cases) {
    SCOPED_TRACE(step.copy);
    CopyingProgram copier(step.copy);
    copies.push_back(step.copy);
    ASSERT_TRUE(history_becomes(copies));
    if (step.copier_ends) {
      copier.end();
      ASSERT_TRUE(clipboard_becomes(step.copy)) << "the copy left with its program";
    }
    ASSERT_TRUE(app_->focus());
    type(step.typed);
    EXPECT_EQ(app_->wait_for_text(step.box), step.box);
    EXPECT_TRUE(clipboard_becomes(step.copy)) << clipboard_text().value_or("(none)");
  }
  EXPECT_TRUE(history_becomes(copies));
}

// Each menu is opened with its shortcut over the box; Enter inserts its first row, a favourite. The
// user's copy comes back whether its program still runs or has ended.
TEST_F(ClipboardRestoreX11, TheUsersCopyIsBackAfterAMagicMenuAndAClipboardMenuInsertion) {
  const auto added = nlohmann::json::parse(invoke("add_snippet", {{"name", "sig"},
                                                                  {"keyword", "sig"},
                                                                  {"snippetText", "Best regards, Ann"},
                                                                  {"description", ""},
                                                                  {"aiGenerated", false}}));
  invoke("toggle_snippet_favorite", {{"uuid", added["uuid"]}, {"isFavorite", true}});
  // The only row: an Enter on a menu whose rows are still changing could land on a seeded
  // companion action, which asks the model instead of inserting.
  for (const char* companion : {"snippet-ai-summarize", "snippet-ai-grammar", "snippet-ai-explain"})
    invoke("toggle_snippet_enabled", {{"uuid", companion}, {"enabled", false}});
  invoke("set_preference", {{"key", "snippet_output_to_clipboard"}, {"value", "false"}});
  invoke("set_preference", {{"key", "clipboard_restore_delay"}, {"value", "2000"}});
  ASSERT_TRUE(start_program());
  CopyingProgram older("OLDER-CLIP");
  ASSERT_TRUE(history_becomes({"OLDER-CLIP"}));
  invoke("toggle_clipboard_favorite", {{"id", 1}, {"isFavorite", true}});
  struct Menu {
    const char* shortcut;
    const char* title;
    const char* copy;  // the user's copy before the insertion
    bool copier_ends;
    std::vector<std::string> insertable;  // the first row; another while the page is still loading
  };
  const Menu menus[] = {
      {"ctrl+bracketleft", "Tavrelo Magic Menu", "ORIGINAL-CLIP", false, {"Best regards, Ann"}},
      {"ctrl+bracketright", "Tavrelo Clipboard Menu", "LATEST-CLIP", true, {"OLDER-CLIP", "ORIGINAL-CLIP"}},
  };
  std::vector<std::string> copies{"OLDER-CLIP"};
  for (const Menu& menu : menus) {
    SCOPED_TRACE(menu.title);
    CopyingProgram copier(menu.copy);
    copies.push_back(menu.copy);
    ASSERT_TRUE(history_becomes(copies));
    if (menu.copier_ends) {
      copier.end();
      ASSERT_TRUE(clipboard_becomes(menu.copy)) << "the copy left with its program";
    }
    const std::string inserted = menu_insertion(menu.shortcut, menu.title);
    ASSERT_THAT(menu.insertable, ::testing::Contains(inserted));
    EXPECT_TRUE(clipboard_becomes(menu.copy)) << clipboard_text().value_or("(none)");
  }
  EXPECT_TRUE(history_becomes(copies));
}

// A terminal gets a menu's snippet typed. What the program types is not the user's typing: a
// keyword at the end of the snippet stays as it is, and the user's next keys follow it.
class TerminalMenuX11 : public ClipboardRestoreX11 {
 protected:
  TerminalMenuX11() { box_kind_ = BoxKind::xterm; }
};

TEST_F(TerminalMenuX11, AKeywordAtTheEndOfAnInsertedSnippetStaysAsItIs) {
  const auto quoting = nlohmann::json::parse(invoke("add_snippet", {{"name", "how to sign"},
                                                                     {"keyword", "doc;"},
                                                                     {"snippetText", "type ;sig"},
                                                                     {"description", ""},
                                                                     {"aiGenerated", false}}));
  invoke("toggle_snippet_favorite", {{"uuid", quoting["uuid"]}, {"isFavorite", true}});
  invoke("add_snippet", {{"name", "sig"},
                         {"keyword", ";sig"},
                         {"snippetText", "Best regards, Ann"},
                         {"description", ""},
                         {"aiGenerated", false}});
  for (const char* companion : {"snippet-ai-summarize", "snippet-ai-grammar", "snippet-ai-explain"})
    invoke("toggle_snippet_enabled", {{"uuid", companion}, {"enabled", false}});
  ASSERT_TRUE(start_program());

  const std::string before = app_->text();
  ASSERT_EQ(menu_insertion("ctrl+bracketleft", "Tavrelo Magic Menu"), "type ;sig");
  ASSERT_TRUE(app_->focus());
  type(" end");
  EXPECT_EQ(app_->wait_for_text(before + "type ;sig end"), before + "type ;sig end");
}

}  // namespace
}  // namespace tavrelo::testing
