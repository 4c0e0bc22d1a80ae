#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "database/connection.h"
#include "support/sim_program_fixture.h"

// The clipboard menu's insert and copy from outside: a copy captured by the history goes back
// into the application the menu was opened over, as written, and is not captured again.
namespace tavrelo::testing {
namespace {

class ClipboardMenuSimTest : public SimProgramTest {
 protected:
  std::vector<std::vector<std::string>> history() {
    auto connection = database::Connection::open((data_ / "tavrelo.db").string());
    EXPECT_TRUE(connection.ok());
    if (!connection) return {};
    auto statement = connection->prepare("SELECT content, use_count FROM clipboard_history ORDER BY id");
    EXPECT_TRUE(statement.ok());
    if (!statement) return {};
    std::vector<std::vector<std::string>> rows;
    while (statement->step().value_or(false))
      rows.push_back({statement->column_text(0), statement->column_text(1)});
    return rows;
  }
};

TEST_F(ClipboardMenuSimTest, TheChosenEntryReachesTheApplicationTheMenuWasOpenedOverAsWritten) {
  struct Case {
    std::string name;
    std::string steps;
    std::string text;
  };
  const Case cases[] = {
      // The entry's "#{clipboard}" is history text, not a template that reads the clipboard.
      {"insert", "shortcut ctrl+]\ninvoke insert_clipboard_entry {\"id\":1}\nwait 300\n",
       "Hi ask #{clipboard}"},
      {"copy, then paste", "invoke copy_clipboard_entry {\"id\":1}\nkey ctrl+v\nwait 300\n",
       "Hi ask #{clipboard}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(data_);
    const auto output =
        program_.run({"sim", "--data-dir", data_.string()},
                     "app notepad.exe Notes\ntype Hi \nclip ask #{clipboard}\nwait 500\n" + c.steps);
    ASSERT_EQ(output.exit_code, 0) << output.err;
    EXPECT_EQ(output.out, c.text);
    // Used once; the program's own clipboard writes added no entry.
    EXPECT_EQ(history(), (std::vector<std::vector<std::string>>{{"ask #{clipboard}", "1"}}));
  }
}

TEST_F(ClipboardMenuSimTest, AnUnknownEntryIsNotFound) {
  for (const std::string command : {"insert_clipboard_entry", "copy_clipboard_entry"}) {
    const auto output = program_.run({"invoke", command, R"({"id":42})", "--data-dir", data_.string()});
    EXPECT_EQ(output.exit_code, 1) << command;
    EXPECT_EQ(output.err, "Clipboard entry not found\n") << command;
  }
}

}  // namespace
}  // namespace tavrelo::testing
