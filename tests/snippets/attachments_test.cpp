#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "snippet_fixture.h"
#include "snippets/attachment_migration.h"
#include "snippets/attachment_paths.h"
#include "snippets/attachment_service.h"
#include "snippets/snippet_store.h"
#include "support/file_text.h"
#include "utils/base64.h"

namespace tavrelo::snippets::tests {
namespace {

namespace fs = std::filesystem;

Json bytes_of(const std::string& text) {
  Json array = Json::array();
  for (unsigned char c : text) array.push_back(c);
  return array;
}

constexpr const char* kUuid = "0b8f3a56-7c1d-4e2a-9f00-123456789abc";

TEST(AttachmentNames, KeepOnlyTheLastPlainComponent) {
  const std::pair<const char*, const char*> cases[] = {
      {"../../x.txt", "x.txt"},
      {"a\\b\\report.pdf", "report.pdf"},
      {"dir/", "dir"},
      {"", "file"},
      {".", "file"},
      {"..", "file"},
      {"/", "file"},
      {"a/..", "file"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(services::stored_file_name(in), out) << in;
  for (const char* bad : {"", "..", "/", "a/b/c/.."})
    EXPECT_FALSE(services::last_file_name_component(bad)) << bad;
}

TEST_F(SnippetTest, CopyingStoresOneFileInsideTheSnippetFolder) {
  start();
  const fs::path folder = attachments() / kUuid;
  EXPECT_EQ(ok("copy_attachment_to_storage",
               Json{{"snippetUuid", kUuid}, {"fileName", "../../x.txt"}, {"fileBytes", bytes_of("one")}}),
            (folder / "x.txt").string());
  ok("copy_attachment_to_storage",
     Json{{"snippetUuid", kUuid}, {"fileName", "x.txt"}, {"fileBytes", bytes_of("two")}});
  ok("copy_attachment_to_storage",
     Json{{"snippetUuid", kUuid}, {"fileName", ""}, {"fileBytes", bytes_of("")}});
  EXPECT_EQ(testing::file_text(folder / "x.txt"), "two");
  EXPECT_TRUE(fs::exists(folder / "file"));
  EXPECT_FALSE(fs::exists(data_dir_ / "x.txt"));
  for (const char* uuid : {"..", "", "a/b", "a.b"})
    EXPECT_EQ(call("copy_attachment_to_storage",
                   Json{{"snippetUuid", uuid}, {"fileName", "f"}, {"fileBytes", bytes_of("x")}})
                  .error_text(),
              "Invalid UUID")
        << uuid;
  EXPECT_FALSE(fs::exists(attachments() / "f"));
}

TEST_F(SnippetTest, DeletingOneFileChecksTheUuidAndTheName) {
  start();
  testing::write_file_text(attachments() / kUuid / "a.txt", "x");
  testing::write_file_text(data_dir_ / "keep.txt", "x");
  ok("delete_attachment_file", Json{{"snippetUuid", kUuid}, {"fileName", "missing.txt"}});
  ok("delete_attachment_file", Json{{"snippetUuid", kUuid}, {"fileName", "dir/a.txt"}});
  EXPECT_FALSE(fs::exists(attachments() / kUuid / "a.txt"));
  EXPECT_TRUE(fs::exists(attachments() / kUuid));
  EXPECT_EQ(call("delete_attachment_file", Json{{"snippetUuid", kUuid}, {"fileName", ".."}}).error_text(),
            "Invalid file name");
  EXPECT_EQ(call("delete_attachment_file", Json{{"snippetUuid", "a/b"}, {"fileName", "x"}}).error_text(),
            "Invalid UUID");
  EXPECT_EQ(call("delete_attachment_file", Json{{"snippetUuid", ""}, {"fileName", "keep.txt"}}).error_text(),
            "Invalid UUID");
  EXPECT_TRUE(fs::exists(data_dir_ / "keep.txt"));
}

TEST_F(SnippetTest, WithoutStorageThereIsNoAttachmentFolder) {
  EXPECT_EQ(call("copy_attachment_to_storage",
                 Json{{"snippetUuid", kUuid}, {"fileName", "f"}, {"fileBytes", bytes_of("x")}})
                .error_text(),
            "Could not determine attachments directory");
  EXPECT_EQ(call("open_snippet_attachments_cmd", Json{{"uuid", kUuid}}).error_text(),
            "Could not determine attachments directory");
}

TEST_F(SnippetTest, StagingWritesBinFilesAndOnlyStagedFilesMoveIn) {
  start();
  const std::string staged = ok("stage_attachment_bytes", commands::Bytes{'h', 'i'}).get<std::string>();
  EXPECT_TRUE(staged.ends_with(".bin"));
  EXPECT_EQ(fs::path(staged).parent_path().filename(), "tavrelo_staging_" + std::to_string(::geteuid()));
  EXPECT_EQ(fs::status(fs::path(staged).parent_path()).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(staged).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(testing::file_text(staged), "hi");
  EXPECT_EQ(call("stage_attachment_bytes", Json::object()).error_text(),
            "stage_attachment_bytes expects a raw binary body");
  const std::string from_cmd =
      ok("save_attachment_file_cmd", Json{{"fileName", "photo.png"}, {"fileBytes", bytes_of("p")}})
          .get<std::string>();
  EXPECT_TRUE(from_cmd.ends_with(".bin"));
  fs::remove(from_cmd);

  EXPECT_EQ(*services::store_staged_attachment(kUuid, "pic.png", staged),
            (attachments() / kUuid / "pic.png").string());
  EXPECT_FALSE(fs::exists(staged));
  EXPECT_EQ(testing::file_text(attachments() / kUuid / "pic.png"), "hi");

  const fs::path outside = temp_ / "outside.txt";
  testing::write_file_text(outside, "x");
  EXPECT_EQ(services::store_staged_attachment(kUuid, "o", outside.string()).error_text(),
            "Staged path is outside the staging directory");
  EXPECT_EQ(services::store_staged_attachment(kUuid, "o",
                                              (services::staging_dir() / ".." / outside.filename()).string())
                .error_text()
                .substr(0, 21),
            "Invalid staged path: ");
  EXPECT_TRUE(fs::exists(outside));

  const std::string kept = *services::save_attachment_file(std::vector<std::uint8_t>{'k'});
  EXPECT_EQ(services::store_staged_attachment("..", "o", kept).error_text(), "Invalid UUID");
  EXPECT_TRUE(fs::exists(kept));  // a failed move leaves the staged file
  fs::remove(kept);
}

TEST_F(SnippetTest, OpeningTheFolderGoesThroughTheOpener) {
  start();
  EXPECT_EQ(call("open_snippet_attachments_cmd", Json{{"uuid", kUuid}}).error_text(),
            "Attachments folder not found");
  testing::write_file_text(attachments() / kUuid / "a", "x");
  ok("open_snippet_attachments_cmd", Json{{"uuid", kUuid}});
  EXPECT_EQ(host_->opened(), std::vector<fs::path>{attachments() / kUuid});
  EXPECT_EQ(call("open_snippet_attachments_cmd", Json{{"uuid", ".."}}).error_text(), "Invalid UUID");
}

class MigrationTest : public SnippetTest {
 protected:
  Snippet with_inline(std::string keyword, std::optional<std::string> data, std::optional<std::string> type,
                      std::optional<std::string> path = std::nullopt) {
    auto s = new_snippet("n", std::move(keyword), "t", "", std::nullopt);
    s.file_data = std::move(data);
    s.file_type = std::move(type);
    s.file_path = std::move(path);
    s.modified_at = "2025-01-01T00:00:00+00:00";
    EXPECT_TRUE(services::insert_snippet(s).ok());
    return s;
  }
};

TEST_F(MigrationTest, InlineFilesMoveIntoTheSnippetFolder) {
  start();
  EXPECT_EQ(ok("migrate_attachments_to_storage"), Json(0));
  const Snippet pdf = with_inline("pdf", base64_encode(std::string_view("%PDF")), "pdf");
  const Snippet plain = with_inline("plain", base64_encode(std::string_view("x")), std::nullopt);
  const Snippet both = with_inline("both", base64_encode(std::string_view("y")), "txt", "/elsewhere");
  EXPECT_EQ(ok("migrate_attachments_to_storage"), Json(2));
  const auto migrated = *services::fetch_snippet_by_uuid(pdf.uuid);
  EXPECT_EQ(migrated.file_path, (attachments() / pdf.uuid / "file.pdf").string());
  EXPECT_FALSE(migrated.file_data);
  EXPECT_EQ(migrated.modified_at, pdf.modified_at);
  EXPECT_EQ(testing::file_text(attachments() / pdf.uuid / "file.pdf"), "%PDF");
  EXPECT_TRUE(fs::exists(attachments() / plain.uuid / "file"));
  EXPECT_EQ(services::fetch_snippet_by_uuid(both.uuid)->file_data, both.file_data);
  EXPECT_EQ(count("SELECT COUNT(*) FROM analytics_events WHERE action = 'snippet_updated'"), 2);
}

TEST_F(MigrationTest, BadBase64StopsBeforeAnyRowChanges) {
  start();
  const Snippet good = with_inline("good", base64_encode(std::string_view("x")), std::nullopt);
  const Snippet bad = with_inline("bad", "!!", std::nullopt);
  const auto result = call("migrate_attachments_to_storage");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error_text().rfind("Failed to decode file_data for snippet " + bad.uuid + ": ", 0), 0u);
  EXPECT_EQ(services::fetch_snippet_by_uuid(good.uuid)->file_data, good.file_data);
}

TEST_F(MigrationTest, TheStartUpStepMovesRowsOfTheDatabaseBeingPrepared) {
  start();
  const Snippet png = with_inline("png", base64_encode(std::string_view("img")), "png");
  database::shared_connection().clear();
  database::record_database_path(std::nullopt);
  start();  // deletes the remaining rows after the step has run
  EXPECT_EQ(testing::file_text(attachments() / png.uuid / "file.png"), "img");
}

// A row whose inline data does not decode stays as it is, for a later start; the program keeps
// its database and the other rows still move.
TEST_F(MigrationTest, TheStartUpStepSkipsARowThatDoesNotDecode) {
  start();
  const Snippet bad = with_inline("bad", "c2VjcmV0LXZhbHVl!!", "txt");
  const Snippet good = with_inline("good", base64_encode(std::string_view("img")), "png");
  const auto restart = [this] {
    database::shared_connection().clear();
    database::record_database_path(std::nullopt);
    database::StorageStartupSteps steps;
    steps.migrate_inline_attachments = services::migrate_inline_attachments_at_startup;
    ::testing::internal::CaptureStderr();
    const auto report = database::initialize_storage(data_dir_, steps);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(report.database_ready) << report.error.value_or("");
    return log;
  };

  const std::string log = restart();
  EXPECT_NE(log.find("[WARN] [tavrelo_lib::database::migrations] Failed to decode file_data for " + bad.uuid +
                     ": "),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("c2VjcmV0"), std::string::npos) << "the data itself is never logged";
  EXPECT_EQ(testing::file_text(attachments() / good.uuid / "file.png"), "img");
  EXPECT_EQ(column("SELECT file_data IS NULL FROM snippets WHERE uuid = ?1", good.uuid),
            std::vector<std::string>{"1"});
  EXPECT_EQ(services::fetch_snippet_by_uuid(bad.uuid)->file_data, bad.file_data);
  EXPECT_FALSE(services::fetch_snippet_by_uuid(bad.uuid)->file_path);
  EXPECT_FALSE(fs::exists(attachments() / bad.uuid));

  restart();  // tried again, still kept
  EXPECT_EQ(services::fetch_snippet_by_uuid(bad.uuid)->file_data, bad.file_data);
}

}  // namespace
}  // namespace tavrelo::snippets::tests
