#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/connection.h"
#include "support/file_text.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace tavrelo::testing {
namespace {

std::vector<std::vector<std::string>> history_rows(const std::filesystem::path& database) {
  auto connection = database::Connection::open(database.string());
  EXPECT_TRUE(connection.ok()) << connection.error_text();
  if (!connection) return {};
  auto statement =
      connection->prepare("SELECT content, source_app, created_at FROM clipboard_history ORDER BY id");
  EXPECT_TRUE(statement.ok());
  if (!statement) return {};
  std::vector<std::vector<std::string>> rows;
  while (statement->step().value_or(false))
    rows.push_back({statement->column_text(0), statement->column_text(1), statement->column_text(2)});
  return rows;
}

// Clipboard changes through the real program on the simulated desktop (real time: the waits leave
// the 150 ms debounce ample room; bursts are tested on the manual clock in-process).
TEST(ClipboardSimTest, ChangesReachTheHistoryAsTheUserWouldExpect) {
  ProgramRunner program;
  TempDir folder;
  const auto data = folder / "data";
  const std::string script =
      "app notepad.exe Notes\n"
      "clip final text\n"
      "wait 500\n"
      "app Bitwarden.exe Vault\n"
      "clip vault note\n"
      "wait 500\n"
      "focus notepad.exe\n"
      "clip password: Secr3tValue9\n"
      "wait 500\n";
  const auto output =
      program.run({"sim", "--data-dir", data.string(), "--now", "2026-03-01T10:00:00Z"}, script);
  ASSERT_EQ(output.exit_code, 0) << output.err;

  const auto rows = history_rows(data / "tavrelo.db");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "final text");
  EXPECT_EQ(rows[0][1], "notepad.exe");
  EXPECT_TRUE(rows[0][2].starts_with("2026-03-01T10:00:0")) << rows[0][2];
  // The password manager's copy and the secret are not recorded, and the secret is not logged.
  const std::string log = file_text(data / "logs" / "tavrelo.log");
  EXPECT_NE(log.find("[CLIPBOARD] Sensitive content detected"), std::string::npos);
  EXPECT_EQ(log.find("Secr3tValue9"), std::string::npos);
  EXPECT_EQ(file_text(data / "tavrelo.db").find("Secr3tValue9"), std::string::npos);
}

// A retention chosen in the settings deletes the older entries when it is set, not only at the
// next capture.
TEST(ClipboardSimTest, SettingARetentionDeletesOlderEntriesAtOnce) {
  ProgramRunner program;
  TempDir folder;
  const auto data = folder / "data";
  const auto copy_at = [&](const std::string& now, const std::string& text) {
    const auto output = program.run({"sim", "--data-dir", data.string(), "--now", now},
                                    "app notepad.exe Notes\nclip " + text + "\nwait 500\n");
    ASSERT_EQ(output.exit_code, 0) << output.err;
  };
  copy_at("2026-03-01T10:00:00Z", "older");
  copy_at("2026-03-05T10:00:00Z", "newer");

  struct Step {
    std::string retention;
    std::vector<std::string> remaining;
  };
  const Step steps[] = {{"30 days", {"older", "newer"}}, {"3 days", {"newer"}}};
  for (const Step& step : steps) {
    const auto output = program.run({"invoke", "set_preference",
                                     R"({"key":"clipboard_retention","value":")" + step.retention + R"("})",
                                     "--data-dir", data.string(), "--now", "2026-03-06T10:00:00Z"});
    ASSERT_EQ(output.exit_code, 0) << output.err;
    std::vector<std::string> contents;
    for (const auto& row : history_rows(data / "tavrelo.db")) contents.push_back(row[0]);
    EXPECT_EQ(contents, step.remaining) << step.retention;
  }
}

}  // namespace
}  // namespace tavrelo::testing
