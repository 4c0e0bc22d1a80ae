#include "migration/beeftext_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "migration_fixture.h"

namespace tavrelo::migration {
namespace {

TEST(BeeftextReadTest, AcceptsBothKeySpellingsButNotBothAtOnce) {
  const auto combo = read_beeftext_file(
      R"({"combos":[{"keyword":"k","matchingMode":1,"caseSensitivity":1,"substitutionShortcut":"d","x":[1]}]})");
  ASSERT_TRUE(combo.ok()) << combo.error_text();
  EXPECT_EQ(combo->combos[0].matching_mode, 1);
  EXPECT_EQ(combo->combos[0].case_sensitivity, 1);
  EXPECT_EQ(combo->combos[0].description, "d");

  const struct {
    std::string text;
    std::string error;
  } refused[] = {
      {R"({"combos":[{"matching_mode":1,"matchingMode":1}]})", "duplicate field `matching_mode`"},
      {R"({"combos":[{"description":"a","substitutionShortcut":"b"}]})", "duplicate field `description`"},
      {R"({"combos":[{"keyword":null}]})", "invalid type: null, expected a string"},
      {R"({"combos":[{"matchingMode":1.5}]})", "invalid type: floating point `1.5`, expected i32"},
      {R"({"combos":[{"caseSensitivity":4294967296}]})", "invalid value: integer `4294967296`, expected i32"},
      {R"({"groups":[{"name":3}]})", "invalid type: integer `3`, expected a string"},
      {R"({} {})", "trailing characters"},
  };
  for (const auto& c : refused) {
    const auto read = read_beeftext_file(c.text);
    ASSERT_FALSE(read.ok()) << c.text;
    EXPECT_EQ(read.error_text().rfind(c.error, 0), 0u) << read.error_text();
  }
}

using BeeftextImportTest = MigrationTest;

constexpr std::string_view kComboList = R"({
  "groups": [{"uuid": "g1", "name": "Mail", "description": "letters"}, {"name": "No uuid"}],
  "combos": [
    {"name": "Sig", "keyword": "sig", "snippet": "Regards", "group": "g1", "matchingMode": 1,
     "caseSensitivity": 1, "enabled": false},
    {"keyword": "plain", "snippet": "p", "enabled": null, "matching_mode": 2, "substitutionShortcut": "d"},
    {"keyword": "lost", "snippet": "l", "group": "g-unknown"},
    {"keyword": "", "snippet": "no keyword"},
    {"keyword": "", "snippet": ""}
  ]
})";

TEST_F(BeeftextImportTest, CreatesEveryGroupAndMapsEveryCombo) {
  EXPECT_EQ(import("import_legacy_beeftext", "jsonContent", std::string(kComboList)), import_counts(4, 2));
  const auto groups = services::list_groups().value();
  ASSERT_EQ(stored_group_names(), (std::vector<std::string>{"Mail", "No uuid"}));
  const auto mail =
      std::find_if(groups.begin(), groups.end(), [](const auto& g) { return g.name == "Mail"; });

  const auto sig = stored("sig").value();
  EXPECT_EQ(sig.name, "Sig");
  EXPECT_EQ(sig.group_id, mail->uuid);
  EXPECT_EQ(mail->description, "letters");
  EXPECT_EQ(sig.matching_mode, snippets::MatchingMode::Loose);
  EXPECT_EQ(sig.case_sensitivity, snippets::CaseSensitivity::CaseInsensitive);
  EXPECT_FALSE(sig.enabled);

  const auto plain = stored("plain").value();
  EXPECT_TRUE(plain.enabled);
  EXPECT_EQ(plain.matching_mode, snippets::MatchingMode::Strict);
  EXPECT_EQ(plain.description, "d");
  EXPECT_EQ(stored("lost")->group_id, std::nullopt);
  EXPECT_EQ(stored("")->snippet, "no keyword");
  EXPECT_EQ(events_.names(),
            (std::vector<std::string>{"tavrelo:snippets-updated", "tavrelo:groups-updated"}));
}

TEST_F(BeeftextImportTest, ASecondImportDuplicatesGroupsAndMovesSnippetsIntoThem) {
  import("import_legacy_beeftext", "jsonContent", std::string(kComboList));
  const auto first_uuid = stored("sig")->uuid;
  EXPECT_EQ(import("import_legacy_beeftext", "jsonContent", std::string(kComboList)), import_counts(4, 2));
  EXPECT_EQ(stored_group_names(), (std::vector<std::string>{"Mail", "Mail", "No uuid", "No uuid"}));
  EXPECT_EQ(stored("sig")->uuid, first_uuid);
  const auto groups = services::list_groups().value();
  const auto newest_mail = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
    return g.name == "Mail" && g.uuid == stored("sig")->group_id;
  });
  EXPECT_NE(newest_mail, groups.end());
  EXPECT_EQ(stored_snippets().size(), 4u);
}

TEST_F(BeeftextImportTest, RepeatedKeywordsInOneFileMeetTheEarlierCombo) {
  const std::string twice = R"({"combos":[{"keyword":"k","snippet":"one"},{"keyword":"k","snippet":"two"}]})";
  EXPECT_EQ(import("import_legacy_beeftext", "jsonContent", twice, "replace"), import_counts(2, 0));
  EXPECT_EQ(stored_keywords(), std::vector<std::string>{"k"});
  EXPECT_EQ(stored("k")->snippet, "two");

  ASSERT_TRUE(database::delete_user_data().ok());
  EXPECT_EQ(import("import_legacy_beeftext", "jsonContent", twice, "add_insert"), import_counts(2, 0));
  const auto keywords = stored_keywords();
  ASSERT_EQ(keywords.size(), 2u);
  EXPECT_EQ(stored("k")->snippet, "one");
  EXPECT_TRUE(is_suffixed_copy_of(keywords[1], "k")) << keywords[1];
}

TEST_F(BeeftextImportTest, RefusesUnreadableFilesAndExecutableTokensWithoutWriting) {
  EXPECT_EQ(import("import_legacy_beeftext", "jsonContent", "{}"), import_counts(0, 0));
  events_.clear();
  const auto broken =
      call("import_legacy_beeftext", {{"jsonContent", R"({"groups":[{"name":"G"}],"combos":{}})"}});
  EXPECT_EQ(broken.error_text().rfind("Failed to parse Beeftext JSON: invalid type: map", 0), 0u)
      << broken.error_text();
  const std::string hidden =
      R"({"groups":[{"name":"G"}],"combos":[{"keyword":"k","snippet":"#\u007binspect:x}"}]})";
  EXPECT_EQ(call("import_legacy_beeftext", {{"jsonContent", hidden}}).error_text(), kImportBlocked);
  const std::string marked_up =
      R"({"groups":[{"name":"G"}],"combos":[{"keyword":"k","snippet":"#{<i>script:run()}"}]})";
  EXPECT_EQ(call("import_legacy_beeftext", {{"jsonContent", marked_up}}).error_text(), kImportBlocked);
  EXPECT_TRUE(events_.names().empty());
  EXPECT_TRUE(stored_group_names().empty());
}

}  // namespace
}  // namespace tavrelo::migration
