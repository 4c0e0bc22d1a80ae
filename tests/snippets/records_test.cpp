#include <gtest/gtest.h>

#include "snippet_engine/types/attachment_item.h"
#include "snippet_engine/types/digest_text.h"
#include "snippet_engine/types/record_json.h"
#include "utils/json_reader.h"
#include "utils/rfc3339.h"

namespace tavrelo::snippets {
namespace {

Json full_snippet_json() {
  return Json::parse(R"({"uuid":"u1","name":"n","keyword":"k","snippet":"s","description":"d",
    "matching_mode":"Loose","case_sensitivity":"CaseInsensitive","enabled":true,"is_favorite":false,
    "created_at":"c","modified_at":"m","ai_generated":false,"content_type":"RichText"})");
}

TEST(SnippetJson, ReadsRequiredKeysStrictlyAndOptionalOnesAsAbsent) {
  auto read = json::read_value<Snippet>(full_snippet_json());
  ASSERT_TRUE(read.ok()) << read.error_text();
  EXPECT_EQ(read->matching_mode, MatchingMode::Loose);
  EXPECT_EQ(read->content_type, ContentType::RichText);
  EXPECT_FALSE(read->group_id);
  EXPECT_FALSE(read->hotkey);

  struct Case {
    const char* key;
    Json value;  // null: remove the key
    const char* error;
  };
  const Case cases[] = {
      {"is_favorite", nullptr, "missing field `is_favorite`"},
      {"uuid", nullptr, "missing field `uuid`"},
      {"content_type", "Unknown",
       "unknown variant `Unknown`, expected one of `Text`, `Image`, `Both`, `File`, `TextWithFile`, `Audio`, "
       "`Video`, `AudioWithText`, `VideoWithText`, `RichText`, `Custom`"},
      {"matching_mode", "loose", "unknown variant `loose`, expected `Strict` or `Loose`"},
      {"enabled", 1, "invalid type: integer `1`, expected a boolean"},
  };
  for (const auto& c : cases) {
    Json document = full_snippet_json();
    if (c.value.is_null()) document.erase(c.key); else document[c.key] = c.value;
    auto result = json::read_value<Snippet>(document);
    ASSERT_FALSE(result.ok()) << c.key;
    EXPECT_EQ(result.error_text(), c.error) << c.key;
  }
  EXPECT_EQ(json::read_value<Snippet>(Json("x")).error_text(), "invalid type: string \"x\", expected struct Snippet");
  Json unit_variant = full_snippet_json();
  unit_variant["content_type"] = Json{{"Custom", nullptr}};
  EXPECT_EQ(json::read_value<Snippet>(unit_variant)->content_type, ContentType::Custom);
}

TEST(SnippetJson, WritesAllTwentyThreeKeysInDeclarationOrderWithNulls) {
  const Json written = write_snippet_result_json(*json::read_value<Snippet>(full_snippet_json()));
  std::vector<std::string> keys;
  int nulls = 0;
  for (const auto& [key, value] : written.items()) {
    keys.push_back(key);
    nulls += value.is_null();
  }
  const std::vector<std::string> expected{
      "uuid", "name", "keyword", "snippet", "description", "matching_mode", "case_sensitivity", "group_id",
      "enabled", "is_favorite", "created_at", "modified_at", "last_used_at", "ai_generated", "image_data",
      "content_type", "file_data", "file_path", "file_type", "app_whitelist", "app_blacklist", "hotkey",
      "attachments"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(nulls, 10);
  EXPECT_EQ(written["matching_mode"], "Loose");
  // A document written by the writer reads back unchanged.
  auto round = read_snippet_list_json(Json::parse(write_snippet_json({*json::read_value<Snippet>(written)})));
  ASSERT_TRUE(round.ok());
  EXPECT_EQ(write_snippet_result_json(round->front()), written);
}

TEST(GroupJson, FillsTheThreeDefaultedFieldsAndFailsTheWholeListOnOneBadRecord) {
  const Json group = Json::parse(R"({"uuid":"g","name":"n","description":"","enabled":true,
    "created_at":"c","modified_at":"m"})");
  auto groups = read_group_list_json(Json::array({group}));
  ASSERT_TRUE(groups.ok()) << groups.error_text();
  EXPECT_FALSE(groups->front().is_pinned);
  EXPECT_EQ(groups->front().sort_order, 0);
  EXPECT_FALSE(groups->front().sync_enabled);
  Json bad = group;
  bad.erase("enabled");
  EXPECT_EQ(read_group_list_json(Json::array({group, bad})).error_text(), "missing field `enabled`");
}

TEST(AttachmentItems, ParseTheArrayStrictly) {
  struct Case {
    const char* text;
    bool ok;
    std::size_t items;
  };
  const Case cases[] = {
      {"[]", true, 0},
      {"  [ ]  ", true, 0},
      {R"([{"id":"a","type":"file","file_name":"x","order":0,"note":{"deep":[1]}}])", true, 1},
      {R"([["a","image","x",null,null,null,12,3]])", true, 1},
      {R"([{"id":"a","type":"file","file_name":"x"}])", false, 0},
      {R"([{"id":"a","type":"file","file_name":"x","order":0,"file_size":-1}])", false, 0},
      {R"([{"id":"a","type":"file","file_name":"x","order":0,"file_size":1.5}])", false, 0},
      {R"([{"id":"a","type":"file","file_name":"x","order":4294967296}])", false, 0},
      {"[] x", false, 0},
      {"{}", false, 0},
  };
  for (const auto& c : cases) {
    auto items = parse_attachment_items(c.text);
    EXPECT_EQ(items.ok(), c.ok) << c.text;
    if (items.ok()) {
      EXPECT_EQ(items->size(), c.items) << c.text;
    }
  }
  EXPECT_EQ(parse_attachment_items(R"([{"id":"a","type":"file","file_name":"x"}])").error_text().substr(0, 21),
            "missing field `order`");
  EXPECT_EQ(parse_attachment_items(R"([["a","image","x",null,null,null,12,3]])")->front().file_size, 12u);
}

TEST(EnumerationTexts, StoredTextsReadLeniently) {
  EXPECT_EQ(parse_matching_mode("loose"), MatchingMode::Strict);
  EXPECT_EQ(parse_matching_mode("Loose"), MatchingMode::Loose);
  EXPECT_EQ(parse_case_sensitivity("caseinsensitive"), CaseSensitivity::CaseSensitive);
  for (const char* text : {"Text", "", "Unknown", "image"}) EXPECT_EQ(parse_content_type(text), ContentType::Text);
  EXPECT_EQ(parse_content_type("RichText"), ContentType::RichText);
  EXPECT_EQ(parse_content_type("Custom"), ContentType::Custom);
}

TEST(NewSnippet, HasAFreshUuidAndEqualTimesInTheStoredForm) {
  set_process_clock(std::make_shared<ManualClock>(ManualClock::WallTime{std::chrono::milliseconds(1'767'225'600'120)}));
  const Snippet a = new_snippet("n", "k", "t", "d", std::nullopt);
  const Snippet b = new_snippet("n", "k", "t", "d", "g");
  set_process_clock(std::make_shared<RealClock>());
  EXPECT_EQ(a.uuid.size(), 36u);
  EXPECT_NE(a.uuid, b.uuid);
  EXPECT_EQ(a.uuid.find_first_of("ABCDEF"), std::string::npos);
  EXPECT_EQ(a.created_at, "2026-01-01T00:00:00.120+00:00");
  EXPECT_EQ(a.created_at, a.modified_at);
  EXPECT_TRUE(a.enabled);
  EXPECT_FALSE(a.is_favorite || a.ai_generated);
  EXPECT_EQ(b.group_id, "g");
}

TEST(DigestText, WritesEveryFieldWithEscapesAndOptionMarkers) {
  Group group{"g\"1", "a\\b\n\r\t", std::string("x\0y\x1b", 4), true, false, -3, true, "c", "m"};
  EXPECT_EQ(group_digest_text(group),
            "Group { uuid: \"g\\\"1\", name: \"a\\\\b\\n\\r\\t\", description: \"x\\0y\\u{1b}\", enabled: true, "
            "is_pinned: false, sort_order: -3, sync_enabled: true, created_at: \"c\", modified_at: \"m\" }");
  Snippet snippet;
  snippet.uuid = "u";
  snippet.group_id = "é";
  snippet.content_type = ContentType::TextWithFile;
  const std::string text = snippet_digest_text(snippet);
  EXPECT_EQ(text.rfind("Snippet { uuid: \"u\", name: \"\", ", 0), 0u);
  EXPECT_NE(text.find("group_id: Some(\"é\"), enabled: true"), std::string::npos);
  EXPECT_NE(text.find("content_type: TextWithFile, file_data: None"), std::string::npos);
  EXPECT_TRUE(text.ends_with(", hotkey: None, attachments: None }")) << text;
  EXPECT_EQ(group_list_digest_text({}), "[]");
  EXPECT_NE(group_list_digest_text({group, group}).find(" }, Group { "), std::string::npos);
}

}  // namespace
}  // namespace tavrelo::snippets
