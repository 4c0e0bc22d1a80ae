#include "migration/json_transfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/blur_list.h"
#include "database/shared_connection.h"
#include "migration_fixture.h"
#include "utils/json_reader.h"
#include "utils/rfc3339.h"

namespace tavrelo::migration {
namespace {

using JsonTransferTest = MigrationTest;

TEST_F(JsonTransferTest, ExportsTheWholeLibraryIndentedAfterTheWarning) {
  EXPECT_EQ(call("export_json").error_text(), "Export cancelled by user");
  answer_privacy_dialog(true);
  const std::string empty = ok("export_json");
  EXPECT_EQ(empty, "{\n  \"version\": \"1.0\",\n  \"exported_at\": \"" + format_rfc3339(clock_->now()) +
                       "\",\n  \"groups\": [],\n  \"snippets\": []\n}");
  EXPECT_EQ(asked_.back(),
            "Privacy Warning|WARNING: This JSON export may contain unencrypted snippets, including "
            "any sensitive data saved within them.\n\nAre you sure you want to proceed?");

  const auto group = add_group("G", "about G");
  const auto snippet = add_snippet("k", "text", group.uuid);
  const Json document = json::parse(ok("export_json").get<std::string>()).value();
  ASSERT_EQ(document["groups"].size(), 1u);
  EXPECT_EQ(json::read_value<snippets::Group>(document["groups"][0]).value(), group);
  EXPECT_EQ(json::read_value<snippets::Snippet>(document["snippets"][0]).value(), snippet);
}

TEST_F(JsonTransferTest, ReimportingAnExportReplacesInPlaceOrAddsCopiesWithNewUuids) {
  const auto group = add_group("G");
  add_snippet("a", "A", group.uuid);
  add_snippet("b", "B");
  answer_privacy_dialog(true);
  const std::string exported = ok("export_json");

  EXPECT_EQ(import("import_json", "jsonContent", exported, "replace"), import_counts(2, 0));
  EXPECT_EQ(stored_keywords(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(stored("a")->group_id, group.uuid);  // joins the stored group of the same name
  EXPECT_EQ(stored_group_names(), std::vector<std::string>{"G"});

  // Copies get a fresh uuid where the exported one is taken, so nothing collides.
  EXPECT_EQ(import("import_json", "jsonContent", exported, "add_insert"), import_counts(2, 0));
  const auto keywords = stored_keywords();
  ASSERT_EQ(keywords.size(), 4u);
  EXPECT_TRUE(is_suffixed_copy_of(keywords[1], "a")) << keywords[1];
  EXPECT_TRUE(is_suffixed_copy_of(keywords[3], "b")) << keywords[3];
  EXPECT_EQ(stored(keywords[1])->group_id, group.uuid);
  EXPECT_NE(stored(keywords[1])->uuid, stored("a")->uuid);
}

TEST_F(JsonTransferTest, MapsDocumentGroupsByNameAndCreatesTheRest) {
  const auto stored_group = add_group("Kept");
  const Json document{{"version", "7"},
                      {"exported_at", "x"},
                      {"groups", Json::array({Json{{"uuid", "g-kept"},
                                                   {"name", "Kept"},
                                                   {"description", ""},
                                                   {"enabled", true},
                                                   {"created_at", ""},
                                                   {"modified_at", ""}},
                                              Json{{"uuid", "g-new"},
                                                   {"name", "New"},
                                                   {"description", "d"},
                                                   {"enabled", false},
                                                   {"is_pinned", true},
                                                   {"created_at", ""},
                                                   {"modified_at", ""}}})},
                      {"snippets", Json::array()}};
  Json with_snippets = document;
  const auto snippet_in = [](std::string keyword, std::optional<std::string> group) {
    auto snippet = snippets::new_snippet("n", std::move(keyword), "t", "", std::move(group));
    return json::write_value(snippet);
  };
  Json blank = snippet_in("", std::nullopt);
  blank["snippet"] = "";  // skipped without a count or an error
  with_snippets["snippets"] =
      Json::array({snippet_in("in-kept", "g-kept"), snippet_in("in-new", "g-new"),
                   snippet_in("stray", stored_group.uuid), snippet_in("none", std::nullopt), blank});

  EXPECT_EQ(import("import_json", "jsonContent", with_snippets.dump()), import_counts(4, 1));
  const auto groups = services::list_groups().value();
  const auto created =
      std::find_if(groups.begin(), groups.end(), [](const auto& g) { return g.name == "New"; });
  ASSERT_NE(created, groups.end());
  EXPECT_NE(created->uuid, "g-new");  // built fresh, only name and description taken
  EXPECT_EQ(created->description, "d");
  EXPECT_TRUE(created->enabled);
  EXPECT_FALSE(created->is_pinned);
  EXPECT_EQ(stored("in-kept")->group_id, stored_group.uuid);
  EXPECT_EQ(stored("in-new")->group_id, created->uuid);
  EXPECT_EQ(stored("stray")->group_id, std::nullopt);  // only the document's groups map
  EXPECT_EQ(stored("none")->group_id, std::nullopt);
}

TEST_F(JsonTransferTest, AnUnreadableDocumentChangesNothingAndSendsNothing) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"{\"version\":\"1.0\",\"exported_at\":\"x\",\"groups\":[]}",
       "Failed to parse JSON: missing field `snippets`"},
      {"{\"version\":1,\"exported_at\":\"x\",\"groups\":[],\"snippets\":[]}",
       "Failed to parse JSON: invalid type"},
      {"{\"version\":\"1\",\"exported_at\":\"x\",\"groups\":[],\"snippets\":[]} x",
       "Failed to parse JSON: trailing"},
      {"{\"version\":\"1\",\"exported_at\":\"x\",\"groups\":[],\"snippets\":[{\"keyword\":\"k\"}]}",
       "Failed to parse JSON: missing field `uuid`"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call("import_json", {{"jsonContent", c.text}}).error_text().rfind(c.error, 0), 0u)
        << call("import_json", {{"jsonContent", c.text}}).error_text();
  }
  EXPECT_TRUE(events_.names().empty());
  EXPECT_TRUE(stored_snippets().empty());
}

// The snippets of one import share a transaction: a row the database itself refuses must undo only
// its own item, and the marks made after the lock must follow the commit.
TEST_F(JsonTransferTest, ARowTheDatabaseRefusesFailsAloneAndTheOthersKeepTheirFollowUps) {
  services::set_snippet_hooks({.is_sensitive_text = [](std::string_view text) {
    return text.find("secret") != std::string_view::npos;
  }});
  const auto held = add_snippet("held", "kept text");
  auto taken_uuid = snippets::new_snippet("n", "other", "t", "", std::nullopt);
  taken_uuid.uuid = held.uuid;
  const auto before = snippets::new_snippet("n", "before", "t", "", std::nullopt);
  const auto secret = snippets::new_snippet("n", "after", "my secret", "", std::nullopt);
  const Json document{{"version", "1.0"},
                      {"exported_at", ""},
                      {"groups", Json::array()},
                      {"snippets", Json::array({json::write_value(before), json::write_value(taken_uuid),
                                                json::write_value(secret)})}};
  events_.clear();

  const Json result = import("import_json", "jsonContent", document.dump());
  services::set_snippet_hooks({});
  EXPECT_EQ(result, import_counts(2, 0, {"Snippet 'other': UNIQUE constraint failed: snippets.uuid"}));
  EXPECT_EQ(stored_keywords(), (std::vector<std::string>{"after", "before", "held"}));
  EXPECT_EQ(stored("held")->snippet, "kept text");
  const auto blurred = database::blurred_items();
  ASSERT_EQ(blurred.size(), 1u);
  EXPECT_EQ(blurred.front().item_id, secret.uuid);
  const auto created_events = database::shared_connection().with_connection(
      [](database::Connection& connection) -> Result<std::int64_t> {
        TAVRELO_ASSIGN_OR_RETURN(auto statement, connection.prepare("SELECT COUNT(*) FROM analytics_events "
                                                                    "WHERE action = 'snippet_created'"));
        TAVRELO_TRY(statement.step());
        return statement.column_int64(0);
      });
  EXPECT_EQ(created_events.value(), 3);  // held's, then one per imported snippet
  EXPECT_EQ(events_.names(),
            (std::vector<std::string>{"tavrelo:snippets-updated", "tavrelo:groups-updated"}));
}

TEST_F(JsonTransferTest, RefusesExecutableTokensEvenWhenEscaped) {
  auto snippet = snippets::new_snippet("n", "k", "#{script:calc}", "", std::nullopt);
  Json document{{"version", "1.0"},
                {"exported_at", ""},
                {"groups", Json::array()},
                {"snippets", Json::array({json::write_value(snippet)})}};
  std::string escaped = document.dump();
  escaped.replace(escaped.find("#{"), 2, "#\\u007b");
  std::string marked_up = document.dump();
  marked_up.replace(marked_up.find("#{"), 2, "#{<b>");
  for (const auto& text : {document.dump(), escaped, marked_up})
    EXPECT_EQ(call("import_json", {{"jsonContent", text}}).error_text(), kImportBlocked) << text;
  EXPECT_TRUE(stored_snippets().empty());
}

}  // namespace
}  // namespace tavrelo::migration
