#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/connection.h"
#include "support/sim_program_fixture.h"

// A sentence the user typed and ended is kept in the clipboard history, never in the log.
namespace tavrelo::testing {
namespace {

class TypedSentenceSim : public SimProgramTest {
 protected:
  std::vector<std::vector<std::string>> history() {
    auto connection = database::Connection::open((data_ / "tavrelo.db").string()).value();
    auto statement =
        connection.prepare("SELECT content, content_type, source_app FROM clipboard_history ORDER BY id")
            .value();
    std::vector<std::vector<std::string>> rows;
    while (statement.step().value_or(false))
      rows.push_back({statement.column_text(0), statement.column_text(1), statement.column_text(2)});
    return rows;
  }
  std::string log_text() {
    std::ifstream file(data_ / "logs" / "tavrelo.log", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
};

TEST_F(TypedSentenceSim, AnEndedSentenceBecomesOneTypedEntryUnlessTheHistoryIsOff) {
  // Only the first qualifies: the others are under 16 bytes, or hold no space.
  EXPECT_EQ(sim("app notepad.exe\n"
                "type Meet me at the station at noon\nkey enter\n"
                "type ten bytes\nkey enter\n"
                "type abcdefghijklmnopqrstu\nkey enter\n"),
            "Meet me at the station at noon\nten bytes\nabcdefghijklmnopqrstu\n");
  const std::vector<std::vector<std::string>> kept{
      {"Meet me at the station at noon", "Typed", "Keyboard Hook"}};
  EXPECT_EQ(history(), kept);

  invoke("set_preference", {{"key", "clipboard_history_enabled"}, {"value", "false"}});
  sim("app notepad.exe\ntype A private sentence typed while off\nkey enter\n");
  EXPECT_EQ(history(), kept);

  const std::string log = log_text();
  EXPECT_EQ(log.find("station"), std::string::npos);
  EXPECT_EQ(log.find("private sentence"), std::string::npos);
}

}  // namespace
}  // namespace tavrelo::testing
