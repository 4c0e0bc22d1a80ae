#include "backup/backup_documents.h"

#include <gtest/gtest.h>

#include "snippet_engine/types/digest_text.h"
#include "utils/sha256.h"

namespace tavrelo::backup {
namespace {

snippets::Snippet sample_snippet(std::string text) {
  snippets::Snippet snippet;
  snippet.uuid = "8d0f4a52-0000-4000-8000-000000000001";
  snippet.name = "Greeting";
  snippet.keyword = ";hi";
  snippet.snippet = std::move(text);
  snippet.created_at = "2026-01-01T00:00:00+00:00";
  snippet.modified_at = snippet.created_at;
  snippet.file_path = "notes.txt";
  return snippet;
}

snippets::Group sample_group() {
  return {
      "g-1", "Work", "", true, false, -2, false, "2026-01-01T00:00:00+00:00", "2026-01-01T00:00:00+00:00"};
}

TEST(BackupHash, EmptyLibraryHashesThreeEmptyLists) {
  EXPECT_EQ(compute_backup_hash({}, {}, {}), sha256_hex("[][][]"));
}

TEST(BackupHash, QuotesTextsByCharacterClass) {
  struct Case {
    const char* text;
    const char* quoted;
  };
  const Case cases[] = {
      {"tab\tcr\rlf\nback\\quote\"", R"("tab\tcr\rlf\nback\\quote\"")"},
      {"it's é", "\"it's é\""},
      {"\xE2\x9D\xA4\xEF\xB8\x8F", "\"\xE2\x9D\xA4\\u{fe0f}\""},  // heart + variation selector
      {"a\xC2\xA0"
       "b",
       "\"a\\u{a0}b\""},                      // no-break space (Zs)
      {"e\xCC\x81", "\"e\\u{301}\""},         // combining acute (Grapheme_Extend)
      {"x\xE2\x80\x8Dy", "\"x\\u{200d}y\""},  // zero-width joiner (Cf)
      {"\xE2\x80\xA8", "\"\\u{2028}\""},      // line separator (Zl)
      {"\xEE\x80\x80", "\"\\u{e000}\""},      // private use (Co)
      {"\x1B\x7F", "\"\\u{1b}\\u{7f}\""},     // controls
      {"plain space", "\"plain space\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(snippets::pair_list_digest_text({{c.text, ""}}), std::string("[(") + c.quoted + ", \"\")]")
        << c.text;
  }
  EXPECT_EQ(snippets::pair_list_digest_text({{"a", "1"}, {"b", std::string("\0", 1)}}),
            R"([("a", "1"), ("b", "\0")])");
}

TEST(BackupHash, FollowsValuesNotTheirJsonSpelling) {
  BackupData data{"2.0",
                  "2026-01-01T09:00:00+09:00",
                  "1.0",
                  {sample_snippet("line\nbreak")},
                  {sample_group()},
                  {{"theme", "dark"}}};
  const std::string hash = compute_backup_hash(data.snippets, data.groups, data.preferences);
  // The same records re-encoded compactly and with escaped non-ASCII read back to the same hash.
  const Json document = Json::parse(write_backup_data(data));
  auto reread = parse_backup_data(document.dump(-1, ' ', true));
  ASSERT_TRUE(reread.ok()) << reread.error_text();
  EXPECT_EQ(compute_backup_hash(reread->snippets, reread->groups, reread->preferences), hash);

  auto changed = data;
  changed.preferences[0].second = "darK";
  EXPECT_NE(compute_backup_hash(changed.snippets, changed.groups, changed.preferences), hash);
  changed = data;
  changed.groups[0].sort_order = -1;
  EXPECT_NE(compute_backup_hash(changed.snippets, changed.groups, changed.preferences), hash);
}

TEST(BackupDocuments, WritesIndentedMembersInOrder) {
  const BackupData empty{"2.0", "2026-01-01T09:00:00+09:00", "1.0", {}, {}, {{"k", "v"}}};
  EXPECT_EQ(write_backup_data(empty),
            "{\n  \"version\": \"2.0\",\n  \"created_at\": \"2026-01-01T09:00:00+09:00\",\n"
            "  \"app_version\": \"1.0\",\n  \"snippets\": [],\n  \"groups\": [],\n  \"preferences\": [\n"
            "    [\n      \"k\",\n      \"v\"\n    ]\n  ]\n}");

  BackupData data = empty;
  data.snippets = {sample_snippet("x")};
  const BackupManifest manifest = manifest_for(data);
  EXPECT_TRUE(manifest.has_attachments);
  EXPECT_EQ(manifest.snippet_count, 1u);
  EXPECT_EQ(write_backup_manifest(manifest),
            "{\n  \"version\": \"2.0\",\n  \"created_at\": \"2026-01-01T09:00:00+09:00\",\n"
            "  \"app_version\": \"1.0\",\n  \"content_hash\": \"" +
                manifest.content_hash +
                "\",\n  \"snippet_count\": 1,\n  \"group_count\": 0,\n  \"has_attachments\": true\n}");
  data.snippets[0].file_path.reset();
  EXPECT_FALSE(manifest_for(data).has_attachments);
}

TEST(BackupDocuments, ReadsStrictly) {
  const std::string good =
      R"({"version":"2.0","created_at":"c","app_version":"a","content_hash":"h","snippet_count":1,)"
      R"("group_count":0,"has_attachments":false,"extra":1})";
  ASSERT_TRUE(parse_backup_manifest(good).ok());
  struct Case {
    std::string text;
    const char* error_start;
  };
  const Case manifests[] = {
      {R"({"version":"2.0","created_at":"c","app_version":"a","content_hash":"h","snippet_count":1,"group_count":0})",
       "missing field `has_attachments`"},
      {R"({"version":"2.0","created_at":"c","app_version":"a","content_hash":"h","snippet_count":"1",)"
       R"("group_count":0,"has_attachments":false})",
       "invalid type: string \"1\", expected u64"},
      {R"({"version":"2.0","version":"2.0"})", "duplicate field `version`"},
  };
  for (const auto& c : manifests) {
    auto read = parse_backup_manifest(c.text);
    ASSERT_FALSE(read.ok()) << c.text;
    EXPECT_EQ(read.error_text().rfind(c.error_start, 0), 0u) << read.error_text();
  }
  auto three = parse_backup_data(
      R"({"version":"2","created_at":"c","app_version":"a","snippets":[],"groups":[],"preferences":[["a","b","c"]]})");
  ASSERT_FALSE(three.ok());
  EXPECT_EQ(three.error_text().rfind("trailing characters", 0), 0u) << three.error_text();
}

TEST(BackupDocuments, InfoIsCompactInMemberOrder) {
  EXPECT_EQ(backup_info_json({"backup_x.zip", "c", 3, 2, 2048, true}).dump(),
            R"({"filename":"backup_x.zip","created_at":"c","snippet_count":3,"group_count":2,)"
            R"("size_bytes":2048,"has_attachments":true})");
}

}  // namespace
}  // namespace tavrelo::backup
