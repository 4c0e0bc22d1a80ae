#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "database/connection.h"
#include "x11_run/x11_program_fixture.h"

// Copies made by other applications on a real X server reaching the clipboard history.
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

std::string file_text(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

TEST_F(ClipboardX11, EachCopyReachesTheHistoryOnceAndASecretNeverInTheClear) {
  ASSERT_TRUE(start_program());
  ASSERT_TRUE(run_tool({"xclip", "-selection", "clipboard", "-i"}, "first copy"));
  ASSERT_TRUE(run_tool({"xclip", "-selection", "clipboard", "-i", "-t", "text/html"}, "<b>bold</b> copy"));
  ASSERT_TRUE(run_tool({"xclip", "-selection", "clipboard", "-i"}, "password: Secr3tValue9"));
  ASSERT_TRUE(run_tool({"xclip", "-selection", "clipboard", "-i"}, "last copy"));
  const std::vector<std::string> expected{"first copy", "bold copy", "last copy"};
  std::vector<std::string> texts;
  for (int step = 0; step < 500 && texts.size() < expected.size(); ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    texts = history_texts(data_ / "tavrelo.db");
  }
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(log_text().find("Secr3tValue9"), std::string::npos);
  EXPECT_EQ(file_text(data_ / "tavrelo.db").find("Secr3tValue9"), std::string::npos);
}

}  // namespace
}  // namespace tavrelo::testing
