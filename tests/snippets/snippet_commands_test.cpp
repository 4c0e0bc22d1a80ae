#include <gtest/gtest.h>

#include <fstream>

#include "snippets/attachment_service.h"
#include "snippets/snippet_list_caches.h"
#include "snippets/snippet_store.h"
#include "snippets/trigger_snapshot.h"
#include "snippet_engine/types/record_json.h"
#include "snippet_fixture.h"
#include "support/file_text.h"

namespace tavrelo::snippets::tests {
namespace {

namespace fs = std::filesystem;

Json add_args(const std::string& keyword) {
  return Json{{"keyword", keyword}, {"snippetText", "t"}, {"name", "n"}, {"description", ""}, {"aiGenerated", false}};
}

Json with(Json args, const Json& more) {
  args.update(more);
  return args;
}

std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

Json pairs(int count) {
  Json list = Json::array();
  for (int i = 0; i < count; ++i) {
    const std::string staged = *services::save_attachment_file(std::vector<std::uint8_t>{'x'});
    list.push_back(Json::array({"f" + std::to_string(i) + ".txt", staged}));
  }
  return list;
}

class SnippetCommandsTest : public SnippetTest {
 protected:
  void SetUp() override { start(); }
  Json add(const Json& args) {
    const Json created = ok("add_snippet", args);
    host_->clear();
    return created;
  }
  Json page_edit(const Json& snippet) { return Json{{"snippet", snippet}}; }
};

TEST_F(SnippetCommandsTest, AddSnippetStoresTheRecordAndBroadcasts) {
  const Json created = ok("add_snippet", with(add_args("abc"), {{"contentType", "image"}, {"hotkey", ""}}));
  EXPECT_EQ(created["content_type"], "Text");
  EXPECT_EQ(created["created_at"], created["modified_at"]);
  EXPECT_TRUE(created["last_used_at"].is_null());
  EXPECT_EQ(created["is_favorite"], false);
  EXPECT_EQ(created["hotkey"], "");
  EXPECT_EQ(event_names(*host_), change_events());
  EXPECT_EQ(host_->events()[1].second, (Json{{"surface", "snippets"}}));
  EXPECT_EQ(host_->reregistrations, 0);
  EXPECT_EQ(services::fetch_snippet_by_uuid(created["uuid"].get<std::string>())->keyword, "abc");

  ok("add_snippet", with(add_args("ABC"), {{"contentType", "Custom"}, {"isFavorite", true}, {"hotkey", "Ctrl+1"}}));
  EXPECT_EQ(host_->reregistrations, 1);
  host_->clear();
  EXPECT_EQ(call("add_snippet", add_args("abc")).error_text(), "A snippet with keyword 'abc' already exists.");
  EXPECT_TRUE(host_->events().empty());
  Json missing = add_args("x");
  missing.erase("aiGenerated");
  EXPECT_EQ(call("add_snippet", missing).error_text(),
            "invalid args `aiGenerated` for command `add_snippet`: command add_snippet missing required key aiGenerated");
  EXPECT_EQ(count("SELECT COUNT(*) FROM snippets"), 2);
}

TEST_F(SnippetCommandsTest, AddSnippetFilesBytesAndStagedPairs) {
  const Json report = add(with(add_args("r"), {{"fileBytes", {37, 80}}, {"filePath", "C:/docs/report.pdf"}, {"fileData", "x"}}));
  const std::string uuid = report["uuid"].get<std::string>();
  EXPECT_EQ(report["file_path"], (attachments() / uuid / "report.pdf").string());
  EXPECT_TRUE(report["file_data"].is_null());
  const Json unnamed = add(with(add_args("u"), {{"fileBytes", {1}}}));
  EXPECT_TRUE(fs::exists(attachments() / unnamed["uuid"].get<std::string>() / "file"));

  const Json ten = add(with(add_args("ten"), {{"attachmentPaths", pairs(10)}, {"attachments", "[]"}}));
  EXPECT_EQ(files_in(attachments() / ten["uuid"].get<std::string>()).size(), 10u);
  EXPECT_EQ(ten["attachments"], "[]");
  const Json eleven = pairs(11);
  EXPECT_EQ(call("add_snippet", with(add_args("eleven"), {{"attachmentPaths", eleven}})).error_text(),
            "Maximum 10 attachments allowed");
  for (const auto& pair : eleven) EXPECT_TRUE(fs::exists(pair[1].get<std::string>()));  // nothing moved
  for (const auto& pair : eleven) fs::remove(pair[1].get<std::string>());
  EXPECT_EQ(call("add_snippet", with(add_args("bad"), {{"attachmentPaths", Json::array({Json::array({"a"})})}}))
                .error_text(),
            "invalid args `attachmentPaths` for command `add_snippet`: invalid length 1, expected a tuple of size 2");
}

TEST_F(SnippetCommandsTest, UpdateStoresThePagesRecordAndEmptiesTheEmbedding) {
  const Json created = add(add_args("k"));
  const std::string uuid = created["uuid"].get<std::string>();
  exec("UPDATE snippets SET embedding = x'01'");
  Json edited = created;
  edited["description"] = "new";
  edited["modified_at"] = "2030-01-01T00:00:00.000Z";
  edited["created_at"] = "ignored";
  EXPECT_EQ(ok("update_snippet_cmd", page_edit(edited)), Json(nullptr));
  const auto row = *services::fetch_snippet_by_uuid(uuid);
  EXPECT_EQ(row.description, "new");
  EXPECT_EQ(row.created_at, created["created_at"]);
  EXPECT_EQ(row.modified_at, "2030-01-01T00:00:00.000Z");
  EXPECT_EQ(column("SELECT embedding FROM snippets"), std::vector<std::string>{"<null>"});
  EXPECT_EQ(event_names(*host_), change_events());
  EXPECT_EQ(host_->reregistrations, 1);

  add(add_args("other"));
  edited["keyword"] = "other";
  EXPECT_EQ(call("update_snippet_cmd", page_edit(edited)).error_text(), "Another snippet already uses keyword 'other'.");
  Json no_favorite = created;
  no_favorite.erase("is_favorite");
  EXPECT_EQ(call("update_snippet_cmd", page_edit(no_favorite)).error_text(),
            "invalid args `snippet` for command `update_snippet_cmd`: missing field `is_favorite`");
}

TEST_F(SnippetCommandsTest, UpdateAppliesFileInputsOnTopOfTheRecord) {
  Json created = add(with(add_args("k"), {{"attachments", "old"}, {"filePath", "/keep"}}));
  const std::string uuid = created["uuid"].get<std::string>();
  ok("update_snippet_cmd", page_edit(created));
  EXPECT_EQ(services::fetch_snippet_by_uuid(uuid)->file_path, "/keep");
  EXPECT_EQ(services::fetch_snippet_by_uuid(uuid)->attachments, "old");
  ok("update_snippet_cmd", {{"snippet", created}, {"attachments", "new"}, {"fileType", "pdf"}, {"imageData", "i"}});
  const auto row = *services::fetch_snippet_by_uuid(uuid);
  EXPECT_EQ(row.attachments, "new");
  EXPECT_EQ(row.file_type, "pdf");
  EXPECT_EQ(row.image_data, "i");

  EXPECT_EQ(call("update_snippet_cmd", {{"snippet", created}, {"attachmentPaths", pairs(11)}, {"fileBytes", {1}}})
                .error_text(),
            "Maximum 10 attachments allowed");
  EXPECT_FALSE(fs::exists(attachments() / uuid));
  EXPECT_EQ(services::fetch_snippet_by_uuid(uuid)->attachments, "new");
}

TEST_F(SnippetCommandsTest, NewSingleFileReplacesOnlyFilesNoLongerListed) {
  Json created = add(add_args("k"));
  const std::string uuid = created["uuid"].get<std::string>();
  const fs::path folder = attachments() / uuid;
  for (const char* name : {"a.png", "b.png", "old.bin"}) testing::write_file_text(folder / name, "x");
  const std::string listed =
      R"([{"id":"1","type":"image","file_name":"a.png","order":0},)"
      R"({"id":"2","type":"image","file_name":"shown","file_path":")" + (folder / "b.png").string() + R"(","order":1}])";
  ok("update_snippet_cmd", {{"snippet", created},
                            {"fileBytes", {7}},
                            {"filePath", "new.txt"},
                            {"attachments", listed},
                            {"attachmentPaths", pairs(1)}});
  EXPECT_EQ(files_in(folder), (std::vector<std::string>{"a.png", "b.png", "f0.txt", "new.txt"}));
  const auto row = *services::fetch_snippet_by_uuid(uuid);
  EXPECT_EQ(row.file_path, (folder / "new.txt").string());
  EXPECT_FALSE(row.file_data);
}

TEST_F(SnippetCommandsTest, FileBytesNeverReachOutsideTheSnippetFolder) {
  testing::write_file_text(data_dir_ / "precious.txt", "keep");
  testing::write_file_text(attachments() / "other" / "f", "keep");
  Json record = add(add_args("k"));
  for (const char* uuid : {"..", "", ".", "../data", "a/../.."}) {
    record["uuid"] = uuid;
    EXPECT_EQ(call("update_snippet_cmd", {{"snippet", record}, {"fileBytes", {1}}}).error_text(), "Invalid UUID")
        << uuid;
  }
  EXPECT_TRUE(fs::exists(data_dir_ / "precious.txt"));
  EXPECT_TRUE(fs::exists(attachments() / "other" / "f"));
  EXPECT_TRUE(fs::exists(data_dir_ / "tavrelo.db"));
}

TEST_F(SnippetCommandsTest, DuplicateDerivesKeywordAndNameAndStoresACopy) {
  exec("INSERT INTO groups (uuid, name, created_at, modified_at) VALUES ('g', 'g', 't', 't')");
  const Json source = add(with(add_args("ty"), {{"isFavorite", true}, {"groupId", "g"}}));
  clock_->advance(std::chrono::seconds(5));
  exec("UPDATE snippets SET last_used_at = 'x'");
  const Json first = ok("duplicate_snippet_cmd", {{"uuid", source["uuid"]}});
  EXPECT_EQ(first["keyword"], "ty_copy");
  EXPECT_EQ(first["name"], "n (Copy)");
  EXPECT_EQ(first["is_favorite"], true);
  EXPECT_EQ(first["group_id"], "g");
  EXPECT_TRUE(first["last_used_at"].is_null());
  EXPECT_EQ(first["created_at"], first["modified_at"]);
  EXPECT_NE(first["created_at"], source["created_at"]);
  EXPECT_EQ(event_names(*host_), change_events());
  EXPECT_EQ(host_->reregistrations, 0);
  EXPECT_EQ(ok("duplicate_snippet_cmd", {{"uuid", source["uuid"]}})["keyword"], "ty_copy2");
  const Json copy_of_copy = ok("duplicate_snippet_cmd", {{"uuid", first["uuid"]}});
  EXPECT_EQ(copy_of_copy["keyword"], "ty_copy_copy");
  EXPECT_EQ(copy_of_copy["name"], "n (Copy) (Copy)");
  const Json unnamed = add(with(add_args("u"), {{"name", ""}}));
  EXPECT_EQ(ok("duplicate_snippet_cmd", {{"uuid", unnamed["uuid"]}})["name"], "(Copy)");
  EXPECT_EQ(call("duplicate_snippet_cmd", {{"uuid", "nope"}}).error_text(), "Query returned no rows");
}

TEST_F(SnippetCommandsTest, DuplicatesGetFilesOfTheirOwn) {
  const Json custom = add(with(add_args("c"), {{"contentType", "Custom"}}));
  const std::string source_uuid = custom["uuid"].get<std::string>();
  const fs::path source_folder = attachments() / source_uuid;
  testing::write_file_text(source_folder / "1.png", "one");
  testing::write_file_text(source_folder / "2.png", "two");
  exec("UPDATE snippets SET attachments = '[{\"file_path\":\"" + (source_folder / "1.png").string() + "\"}]'");
  const Json copy = ok("duplicate_snippet_cmd", {{"uuid", source_uuid}});
  const std::string copy_uuid = copy["uuid"].get<std::string>();
  EXPECT_EQ(files_in(attachments() / copy_uuid), (std::vector<std::string>{"1.png", "2.png"}));
  EXPECT_NE(copy["attachments"].get<std::string>().find(copy_uuid), std::string::npos);
  EXPECT_EQ(copy["attachments"].get<std::string>().find(source_uuid), std::string::npos);

  const Json file = add(with(add_args("f"), {{"contentType", "File"}, {"fileBytes", {9}}, {"filePath", "doc.txt"}}));
  const Json file_copy = ok("duplicate_snippet_cmd", {{"uuid", file["uuid"]}});
  EXPECT_EQ(file_copy["file_path"], (attachments() / file_copy["uuid"].get<std::string>() / "doc.txt").string());
  ok("delete_snippet_cmd", {{"uuid", file["uuid"]}});
  EXPECT_TRUE(fs::exists(file_copy["file_path"].get<std::string>()));
}

TEST_F(SnippetCommandsTest, TogglesSetTheFlagStampTheTimeAndClearCaches) {
  const Json a = add(add_args("a"));
  clock_->advance(std::chrono::seconds(1));
  const Json b = add(add_args("b"));
  services::snippet_page_cache().store("k", {}, services::snippet_page_cache().generation());
  clock_->advance(std::chrono::seconds(1));
  EXPECT_EQ(ok("toggle_snippet_enabled", {{"uuid", a["uuid"]}, {"enabled", false}}), Json(nullptr));
  EXPECT_EQ(event_names(*host_), change_events());
  EXPECT_EQ(services::snippet_page_cache().size(), 0u);
  EXPECT_EQ(services::refresh_snippet_cache()->summaries.size(), 1u);
  EXPECT_NE(services::fetch_snippet_by_uuid(a["uuid"].get<std::string>())->modified_at, a["modified_at"]);
  EXPECT_EQ(services::list_snippet_summaries()->front().keyword, "a");  // newest change first
  ok("toggle_snippet_favorite", {{"uuid", b["uuid"]}, {"isFavorite", true}});
  EXPECT_TRUE(services::fetch_snippet_by_uuid(b["uuid"].get<std::string>())->is_favorite);
  host_->clear();
  EXPECT_EQ(ok("toggle_snippet_enabled", {{"uuid", "unknown"}, {"enabled", false}}), Json(nullptr));
  EXPECT_EQ(event_names(*host_), change_events());
  EXPECT_EQ(count("SELECT COUNT(*) FROM analytics_events WHERE action = 'snippet_updated'"), 0);
}

TEST_F(SnippetCommandsTest, DeleteRemovesRowAnalyticsFolderAndCachedCopies) {
  const Json a = add(with(add_args("a"), {{"fileBytes", {1}}}));
  const std::string uuid = a["uuid"].get<std::string>();
  EXPECT_EQ(services::refresh_snippet_cache()->summaries.size(), 1u);
  ok("delete_snippet_cmd", {{"uuid", uuid}});
  EXPECT_EQ(count("SELECT COUNT(*) FROM snippets"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM analytics_events"), 0);
  EXPECT_FALSE(fs::exists(attachments() / uuid));
  EXPECT_TRUE(services::refresh_snippet_cache()->summaries.empty());
  EXPECT_EQ(event_names(*host_), change_events());
  EXPECT_EQ(host_->reregistrations, 1);
  EXPECT_EQ(host_->forgotten_embeddings, std::vector<std::string>{uuid});
  for (const char* command : {"delete_snippet", "delete_snippet_cmd"})
    EXPECT_EQ(ok(command, {{"uuid", "0b8f3a56-7c1d-4e2a-9f00-123456789abc"}}), Json(nullptr));
}

TEST_F(SnippetCommandsTest, DeleteRefusesPathsAndNeverTouchesTheRootOrOtherFolders) {
  testing::write_file_text(attachments() / "other" / "f", "x");
  for (const char* uuid : {"..", "a/b", "a.b"}) {
    EXPECT_EQ(call("delete_snippet", {{"uuid", uuid}}).error_text(), "Invalid UUID") << uuid;
  }
  EXPECT_EQ(ok("delete_snippet", {{"uuid", ""}}), Json(nullptr));
  EXPECT_TRUE(fs::exists(attachments() / "other" / "f"));
}

TEST_F(SnippetCommandsTest, AFailedRowDeleteKeepsTheFiles) {
  const Json a = add(with(add_args("a"), {{"fileBytes", {1}}}));
  const std::string uuid = a["uuid"].get<std::string>();
  exec("CREATE TRIGGER refuse BEFORE DELETE ON snippets BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_EQ(call("delete_snippet_cmd", {{"uuid", uuid}}).error_text(), "refused");
  EXPECT_TRUE(fs::exists(attachments() / uuid));
  EXPECT_TRUE(host_->events().empty());
}

}  // namespace
}  // namespace tavrelo::snippets::tests
