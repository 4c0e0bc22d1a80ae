#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "database/connection.h"
#include "platform/image_codec.h"
#include "support/sim_program_fixture.h"
#include "utils/base64.h"

namespace tavrelo::testing {
namespace {

using nlohmann::json;

class PasteQueueSimTest : public SimProgramTest {
 protected:
  // Runs SQL on the program's database between runs.
  std::vector<std::vector<std::string>> query(const std::string& sql, int columns) {
    auto connection = database::Connection::open((data_ / "tavrelo.db").string());
    EXPECT_TRUE(connection.ok());
    if (!connection) return {};
    auto statement = connection->prepare(sql);
    EXPECT_TRUE(statement.ok()) << sql;
    if (!statement) return {};
    std::vector<std::vector<std::string>> rows;
    while (statement->step().value_or(false)) {
      std::vector<std::string> row;
      for (int column = 0; column < columns; ++column) row.push_back(statement->column_text(column));
      rows.push_back(std::move(row));
    }
    return rows;
  }
};

// The queue lives in the process: it is filled and pasted from in one run, two copies captured
// by the history first and an image entry stored before. The steps are a moment apart, as the
// user's presses are: the paste chord goes out after a step answers.
TEST_F(PasteQueueSimTest, QueuedEntriesArePastedIntoTheApplicationInFront) {
  EXPECT_EQ(json::parse(invoke("get_clipboard_signal", json::object())), json::array({0, 0}));
  const platform::RgbaImage pixels{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 200)};
  const std::string url = "data:image/png;base64," + base64_encode(*platform::encode_png(pixels));
  // Stored now, so that the history's retention keeps it when the copies are captured.
  query(
      "INSERT INTO clipboard_history (content, content_type, created_at, image_data) VALUES ('[Image "
      "copied]', "
      "'Image', strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), '" +
          url + "')",
      0);

  const auto output = program_.run({"sim", "--log", "--data-dir", data_.string()},
                                   "app notepad.exe Notes\n"
                                   "clip first text, \n"
                                   "wait 500\n"
                                   "clip second text\n"
                                   "wait 500\n"
                                   "invoke set_paste_queue {\"itemIds\":[2,3,1]}\n"
                                   "invoke paste_next_in_queue\n"
                                   "wait 200\n"
                                   "invoke paste_next_in_queue\n"
                                   "wait 200\n"
                                   "invoke paste_next_in_queue\n"
                                   "wait 500\n");
  ASSERT_EQ(output.exit_code, 0) << output.err;
  // The image stands in the text as an object replacement character.
  EXPECT_TRUE(output.out.starts_with("first text, second text\uFFFC\n--- log\n")) << output.out;
  EXPECT_NE(output.out.find(R"({"paste":{"format":"text","detail":"12","accepted":true}}
{"paste":{"format":"text","detail":"11","accepted":true}}
{"paste":{"format":"image","detail":"3x2","accepted":true}})"),
            std::string::npos)
      << output.out;

  // Each entry used once; the queue's own clipboard writes left no entry and bumped none.
  EXPECT_EQ(query("SELECT content, use_count FROM clipboard_history ORDER BY id", 2),
            (std::vector<std::vector<std::string>>{
                {"[Image copied]", "1"}, {"first text, ", "1"}, {"second text", "1"}}));
}

TEST_F(PasteQueueSimTest, ADeletedEntryAnswersNotFound) {
  const auto output = program_.run({"sim", "--data-dir", data_.string()},
                                   "app notepad.exe Notes\n"
                                   "invoke set_paste_queue {\"itemIds\":[77]}\n"
                                   "invoke paste_next_in_queue\n");
  EXPECT_NE(output.exit_code, 0);
  EXPECT_NE(output.err.find("line 3: Clipboard entry not found"), std::string::npos) << output.err;
}

// With its switch on, the paste-queue shortcut takes the same road as the command.
TEST_F(PasteQueueSimTest, TheShortcutPastesTheNextQueuedEntry) {
  invoke("set_preference", {{"key", "paste_queue_shortcut_enabled"}, {"value", "true"}});
  const auto output = program_.run({"sim", "--data-dir", data_.string()},
                                   "app notepad.exe Notes\n"
                                   "clip one \n"
                                   "wait 500\n"
                                   "clip two\n"
                                   "wait 500\n"
                                   "invoke set_paste_queue {\"itemIds\":[1,2]}\n"
                                   "shortcut Ctrl+Shift+V\n"
                                   "wait 300\n"
                                   "shortcut Ctrl+Shift+V\n"
                                   "wait 500\n");
  ASSERT_EQ(output.exit_code, 0) << output.err;
  EXPECT_EQ(output.out, "one two");
  EXPECT_EQ(query("SELECT content, use_count FROM clipboard_history ORDER BY id", 2),
            (std::vector<std::vector<std::string>>{{"one ", "1"}, {"two", "1"}}));
}

}  // namespace
}  // namespace tavrelo::testing
