#include "commands/backup/backup_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backup/backup_confirmation.h"
#include "backup/backup_folders.h"
#include "database/storage_init.h"
#include "database/user_data.h"
#include "snippets/snippet_store.h"
#include "support/commands_on_storage.h"

namespace tavrelo::backup {
namespace {

namespace fs = std::filesystem;

class BackupCommandsTest : public testing::CommandsOnStorageTest {
 protected:
  BackupCommandsTest() : CommandsOnStorageTest(commands::register_backup_commands) {}
  ~BackupCommandsTest() override { set_backup_confirmation(nullptr); }
  void SetUp() override { ASSERT_TRUE(database::initialize_storage(data_dir_).database_ready); }

  void answer_dialog(bool ok) {
    set_backup_confirmation([this, ok](std::string_view title, std::string_view message) {
      asked.emplace_back(std::string(title) + "|" + std::string(message));
      return ok;
    });
  }

  fs::path backups() const { return data_dir_ / "backups"; }

  std::vector<std::string> asked;
};

TEST_F(BackupCommandsTest, CreatesOnlyAfterTheWarningIsConfirmed) {
  EXPECT_EQ(call("create_backup").error_text(), "Backup cancelled by user");  // no dialogs at all
  answer_dialog(false);
  EXPECT_EQ(call("create_backup").error_text(), "Backup cancelled by user");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::string("Privacy Warning|") + std::string(kBackupPrivacyWarning));
  EXPECT_TRUE(ok("list_backups").empty());

  answer_dialog(true);
  const Json info = ok("create_backup");
  const std::string filename = info.at("filename");
  EXPECT_TRUE(fs::exists(backups() / filename));
  const Json listed = ok("list_backups");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], info);
}

TEST_F(BackupCommandsTest, RestoresDeletesAndRevealsByPlainNamesOnly) {
  answer_dialog(true);
  const Json info = ok("create_backup");
  const std::string filename = info.at("filename");
  ASSERT_TRUE(database::delete_user_data().ok());

  EXPECT_EQ(ok("restore_backup", {{"filename", filename}}),
            Json::array({info.at("snippet_count"), info.at("group_count")}));
  EXPECT_EQ(services::get_all_snippets().value().size(), info.at("snippet_count").get<std::size_t>());

  for (const char* command : {"restore_backup", "delete_backup", "reveal_backup_cmd"}) {
    for (const char* name : {"../x.zip", "a..b.zip", "/etc/passwd", "sub/x.zip"})
      EXPECT_EQ(call(command, {{"filename", name}}).error_text(), "Invalid filename")
          << command << " " << name;
  }
  EXPECT_EQ(call("reveal_backup_cmd", {{"filename", "backup_missing.zip"}}).error_text(),
            "Backup file not found");
  EXPECT_TRUE(call("delete_backup", {{"filename", "backup_missing.zip"}}).ok());
  EXPECT_TRUE(call("delete_backup", {{"filename", filename}}).ok());
  EXPECT_FALSE(fs::exists(backups() / filename));

  EXPECT_EQ(
      call("restore_from_json_cmd", {{"jsonContent", "[]"}}).error_text().rfind("Invalid backup format: ", 0),
      0u);
}

}  // namespace
}  // namespace tavrelo::backup
