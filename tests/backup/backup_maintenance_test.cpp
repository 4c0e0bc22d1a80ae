#include "backup/backup_maintenance.h"

#include <gtest/gtest.h>

#include <chrono>

#include "backup/backup_creation.h"
#include "backup/backup_listing.h"
#include "backup/fresh_database_rescue.h"
#include "backup_fixture.h"

namespace tavrelo::backup {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

class BackupMaintenanceTest : public BackupTest {
 protected:
  std::int64_t now_seconds() const {
    return std::chrono::duration_cast<seconds>(clock_->now().time_since_epoch()).count();
  }

  std::size_t archives() const {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(places_.backups))
      count += entry.path().extension() == ".zip";
    return count;
  }
};

TEST_F(BackupMaintenanceTest, BacksUpOnlyAfterMoreThanADay) {
  struct Case {
    std::optional<std::string> stamp;  // none: no stamp stored
    bool backs_up;
  };
  const Case cases[] = {
      {std::nullopt, true},
      {std::to_string(now_seconds() - 86'400), false},
      {std::to_string(now_seconds() - 86'401), true},
      {"yesterday", true},
      {std::to_string(now_seconds() + 90'000), false},
  };
  for (const auto& c : cases) {
    fs::remove_all(places_.backups);
    fs::create_directories(places_.backups);
    if (c.stamp)
      ASSERT_TRUE(database::write_preference(kLastBackupAtKey, *c.stamp).ok());
    else
      ASSERT_TRUE(database::delete_preference(kLastBackupAtKey).ok());
    run_backup_maintenance(places_);
    EXPECT_EQ(archives(), c.backs_up ? 1u : 0u) << c.stamp.value_or("(none)");
    const auto stored = database::read_preference(kLastBackupAtKey).value();
    EXPECT_EQ(stored, c.backs_up ? std::optional(std::to_string(now_seconds())) : c.stamp)
        << c.stamp.value_or("(none)");
  }
}

TEST_F(BackupMaintenanceTest, PrunesBothFoldersToFiveWithoutANewBackup) {
  ASSERT_TRUE(database::write_preference(kLastBackupAtKey, std::to_string(now_seconds())).ok());
  places_.mirror = temp_ / "mirror";
  for (const auto& folder : {places_.backups, *places_.mirror}) {
    for (int i = 1; i <= 6; ++i) {
      const fs::path file = folder / ("backup_" + std::to_string(i) + ".zip");
      write_file(file, "x");
      fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(i));
    }
  }
  run_backup_maintenance(places_);
  for (const auto& folder : {places_.backups, *places_.mirror}) {
    EXPECT_TRUE(fs::exists(folder / "backup_5.zip"));
    EXPECT_FALSE(fs::exists(folder / "backup_6.zip"));
  }
}

TEST(UnixSeconds, ParsesSignedDecimalOnly) {
  EXPECT_EQ(parse_unix_seconds("1700000000"), 1700000000);
  EXPECT_EQ(parse_unix_seconds("+5"), 5);
  EXPECT_EQ(parse_unix_seconds("-5"), -5);
  for (const char* bad : {"", "+", "1.5", " 1", "1 ", "yesterday", "+-1", "99999999999999999999"})
    EXPECT_FALSE(parse_unix_seconds(bad)) << bad;
}

TEST_F(BackupMaintenanceTest, ListsArchivesAndLegacyFilesByCreationText) {
  add_snippet(";a", "a");
  auto info = create_backup_archive(places_);
  ASSERT_TRUE(info.ok()) << info.error_text();
  auto data = parse_backup_data(read_entries(places_.backups / info->filename)[0].bytes).value();
  data.created_at = "2000-01-01T00:00:00+14:00";  // earlier as text, whatever the instant
  write_file(places_.backups / "backup_old.json", write_backup_data(data));
  write_file(places_.backups / "backup_old.manifest.json", write_backup_manifest(manifest_for(data)));
  write_entries(places_.backups / "backup_no_manifest.zip", {{"backup.json", write_backup_data(data)}});
  write_file(places_.backups / "broken.json", "{");

  const auto listed = list_backups_in(places_.backups);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].filename, info->filename);
  EXPECT_EQ(listed[0].size_bytes, info->size_bytes);
  EXPECT_EQ(listed[0].snippet_count, 1u);
  EXPECT_EQ(listed[1].filename, "backup_old.json");
  EXPECT_EQ(listed[1].snippet_count, 1u);
  EXPECT_FALSE(listed[1].has_attachments);
  EXPECT_TRUE(list_backups_in(temp_ / "missing").empty());
}

TEST_F(BackupMaintenanceTest, RescueTakesTheMirrorFirstThenEachFolderNewestFirst) {
  const fs::path mirror = temp_ / "mirror";
  const fs::path local = temp_ / "local";
  fs::create_directories(mirror);
  fs::create_directories(local);
  auto archive = [&](const fs::path& path, bool with_manifest, int hours_old) {
    if (with_manifest)
      write_entries(path, {{"manifest.json", "{}"}});
    else
      write_entries(path, {{"backup.json", "{}"}});
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hours_old));
  };
  archive(local / "backup_newest.zip", true, 1);
  archive(mirror / "backup_no_manifest.zip", false, 2);
  archive(mirror / "backup_older.zip", true, 5);
  archive(mirror / "backup_old.zip", true, 4);
  archive(mirror / "backup_caps.ZIP", true, 3);
  write_file(mirror / "backup_empty.zip", "");
  EXPECT_EQ(rescue_candidate({mirror, local}), mirror / "backup_old.zip");
  EXPECT_EQ(rescue_candidate({temp_ / "none", local}), local / "backup_newest.zip");
  EXPECT_EQ(rescue_candidate({temp_ / "none"}), std::nullopt);
}

TEST_F(BackupMaintenanceTest, RescueRestoresAFreshDatabaseFromTheNewestBackup) {
  add_snippet(";kept", "kept");
  auto info = create_backup_archive(places_);
  ASSERT_TRUE(info.ok()) << info.error_text();
  ASSERT_TRUE(database::delete_user_data().ok());
  rescue_fresh_database(places_.data_dir);
  EXPECT_EQ(keywords(), std::vector<std::string>{";kept"});
}

}  // namespace
}  // namespace tavrelo::backup
