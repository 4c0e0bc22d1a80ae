#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "database/connection.h"
#include "support/file_text.h"
#include "app/x11/x11_program_fixture.h"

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

}  // namespace
}  // namespace tavrelo::testing
