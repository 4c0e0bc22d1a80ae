#include "backup/backup_creation.h"

#include <gtest/gtest.h>

#include <chrono>

#include "backup/backup_documents.h"
#include "backup_fixture.h"
#include "database/shared_connection.h"

namespace tavrelo::backup {
namespace {

namespace fs = std::filesystem;

class BackupCreationTest : public BackupTest {
 protected:
  // Gives a file a modification time `age` before the clock's now.
  static void age_file(const fs::path& path, std::chrono::hours age) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
  }

  static std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(BackupCreationTest, WritesTwoVerifiableDocumentsWithFixedEntryOptions) {
  add_snippet(";a", "first\nline");
  add_group("Work");
  ASSERT_TRUE(database::write_preference("theme", "dark").ok());
  write_file(*places_.attachments / "some-uuid" / "stray.txt", "not referenced by any snippet");

  auto info = create_backup_archive(places_);
  ASSERT_TRUE(info.ok()) << info.error_text();
  EXPECT_TRUE(info->filename.starts_with("backup_")) << info->filename;
  EXPECT_EQ(info->filename.size(), std::string("backup_20260101_000000_3f2a9c1d.zip").size());
  EXPECT_EQ(info->snippet_count, 1u);
  EXPECT_EQ(info->group_count, 1u);
  EXPECT_FALSE(info->has_attachments);
  const fs::path path = places_.backups / info->filename;
  EXPECT_EQ(info->size_bytes, fs::file_size(path));

  std::string comment = "unread";
  const auto entries = read_entries(path, &comment);
  ASSERT_EQ(entries.size(), 2u);  // no snippet has a file, so no attachment entries
  EXPECT_EQ(entries[0].name, "backup.json");
  EXPECT_EQ(entries[1].name, "manifest.json");
  EXPECT_EQ(comment, "");
  for (const auto& entry : entries) EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << entry.name;
  for (const auto& record : central_records(read_file(path))) {
    EXPECT_EQ(record.dos_date, 0x0021);
    EXPECT_EQ(record.dos_time, 0);
    EXPECT_EQ(record.extra_length, 0);
  }

  auto data = parse_backup_data(entries[0].bytes);
  auto manifest = parse_backup_manifest(entries[1].bytes);
  ASSERT_TRUE(data.ok() && manifest.ok());
  EXPECT_EQ(entries[0].bytes, write_backup_data(*data));
  EXPECT_EQ(manifest->content_hash, compute_backup_hash(data->snippets, data->groups, data->preferences));
  EXPECT_EQ(manifest->created_at, data->created_at);
  EXPECT_EQ(data->snippets.at(0).snippet, "first\nline");
  EXPECT_NE(std::find(data->preferences.begin(), data->preferences.end(), PreferenceRow{"theme", "dark"}),
            data->preferences.end());
}

TEST_F(BackupCreationTest, TakesAttachmentFilesButNoLinks) {
  auto snippet = snippets::new_snippet("with file", ";f", "", "", std::nullopt);
  snippet.file_path = "report.pdf";
  ASSERT_TRUE(services::insert_snippet(snippet).ok());
  const fs::path root = *places_.attachments;
  write_file(root / snippet.uuid / "report.pdf", "%PDF");
  write_file(root / snippet.uuid / "nested" / "deep.txt", "deep");
  write_file(temp_ / "outside.txt", "secret");
  fs::create_symlink(temp_ / "outside.txt", root / snippet.uuid / "link.txt");

  auto info = create_backup_archive(places_);
  ASSERT_TRUE(info.ok()) << info.error_text();
  EXPECT_TRUE(info->has_attachments);
  std::vector<std::string> names;
  for (const auto& entry : read_entries(places_.backups / info->filename)) names.push_back(entry.name);
  ASSERT_EQ(names.size(), 4u);
  std::sort(names.begin() + 2, names.end());
  EXPECT_EQ(names[2], "attachments/" + snippet.uuid + "/nested/deep.txt");
  EXPECT_EQ(names[3], "attachments/" + snippet.uuid + "/report.pdf");
}

TEST_F(BackupCreationTest, PrunesEachFolderToTheFiveNewestBackups) {
  const fs::path mirror = temp_ / "Documents" / "Tavrelo Backups";
  fs::create_directories(mirror);
  places_.mirror = mirror;
  const std::vector<std::string> older = {"backup_1.zip", "backup_2.zip",          "backup_3.zip",
                                          "backup_4.zip", "tavrelo_backup_5.json", "backup_6.json"};
  for (std::size_t i = 0; i < older.size(); ++i) {
    for (const auto& folder : {places_.backups, mirror}) {
      write_file(folder / older[i], "old");
      age_file(folder / older[i], std::chrono::hours(1 + static_cast<int>(i)));
    }
  }
  write_file(places_.backups / "backup_6.manifest.json", "{}");
  for (const char* bystander : {"notes.zip", "backup_notes.txt"}) {
    write_file(places_.backups / bystander, "keep");
    age_file(places_.backups / bystander, std::chrono::hours(100));
  }

  auto info = create_backup_archive(places_);
  ASSERT_TRUE(info.ok()) << info.error_text();
  const std::vector<std::string> kept_mirror = {"backup_1.zip", "backup_2.zip", "backup_3.zip",
                                                "backup_4.zip", info->filename};
  auto expected_mirror = kept_mirror;
  std::sort(expected_mirror.begin(), expected_mirror.end());
  EXPECT_EQ(names_in(mirror), expected_mirror);
  auto expected_local = kept_mirror;
  expected_local.insert(expected_local.end(), {"backup_notes.txt", "notes.zip"});
  std::sort(expected_local.begin(), expected_local.end());
  EXPECT_EQ(names_in(places_.backups), expected_local);  // backup_6's companion went with it
}

TEST_F(BackupCreationTest, AMirrorThatCannotBeWrittenOnlyCostsTheMirror) {
  write_file(temp_ / "not-a-folder", "file");
  places_.mirror = temp_ / "not-a-folder";
  auto info = create_backup_archive(places_);
  ASSERT_TRUE(info.ok()) << info.error_text();
  EXPECT_TRUE(fs::exists(places_.backups / info->filename));
}

TEST_F(BackupCreationTest, FailsWithoutDatabaseAndWritesNothing) {
  database::shared_connection().clear();
  auto info = create_backup_archive(places_);
  ASSERT_FALSE(info.ok());
  EXPECT_EQ(info.error_text(), "Database not initialized");
  EXPECT_TRUE(fs::is_empty(places_.backups));
}

TEST(BackupFiles, RemovingALegacyBackupTakesItsCompanion) {
  testing::TempDir temp;
  std::ofstream(temp / "backup_a.json") << "{}";
  std::ofstream(temp / "backup_a.manifest.json") << "{}";
  std::ofstream(temp / "backup_b.zip") << "zip";
  std::ofstream(temp / "backup_b.manifest.json") << "{}";
  ASSERT_TRUE(remove_backup_file(temp / "backup_a.json").ok());
  ASSERT_TRUE(remove_backup_file(temp / "backup_b.zip").ok());
  EXPECT_TRUE(remove_backup_file(temp / "backup_missing.zip").ok());
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

TEST(BackupFiles, AcceptsOnlyOnePlainNameInsideTheFolder) {
  testing::TempDir temp;
  fs::create_directories(temp / "backups");
  fs::create_symlink(temp.path(), temp / "backups" / "escape.zip");
  struct Case {
    std::string name;
    bool accepted;
  };
  const Case cases[] = {
      {"backup_20250301_140509_3f2a9c1d.zip", true},
      {"backup_a.json", true},
      {"a..b.zip", false},
      {"../backup.zip", false},
      {"sub/backup.zip", false},
      {"sub\\backup.zip", false},
      {"/etc/passwd", false},
      {"C:backup.zip", false},
      {std::string("backup\0.zip", 11), false},
      {"", false},
      {".", false},
      {"escape.zip", false},  // a link out of the folder
  };
  for (const auto& c : cases) {
    auto path = backup_file_path(temp / "backups", c.name);
    EXPECT_EQ(path.ok(), c.accepted) << c.name;
    if (!path.ok()) {
      EXPECT_EQ(path.error_text(), "Invalid filename");
    }
  }
}

}  // namespace
}  // namespace tavrelo::backup
