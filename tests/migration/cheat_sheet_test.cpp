#include "migration/cheat_sheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "migration_fixture.h"
#include "support/scoped_time_zone.h"
#include "utils/rfc3339.h"

namespace tavrelo::migration {
namespace {

snippets::Snippet snippet(std::string keyword, std::string name, std::string text,
                          std::optional<std::string> group = std::nullopt) {
  auto record =
      snippets::new_snippet(std::move(name), std::move(keyword), std::move(text), "", std::move(group));
  return record;
}

snippets::Group group(std::string uuid, std::string name, std::string description) {
  snippets::Group record;
  record.uuid = std::move(uuid);
  record.name = std::move(name);
  record.description = std::move(description);
  return record;
}

std::string golden(const std::string& name) {
  std::ifstream file(std::string(MIGRATION_GOLDEN_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const Clock::WallTime kGeneratedAt = parse_rfc3339("2026-03-04T23:59:58.900+00:00").value();

TEST(CheatSheetTest, MatchesTheGoldenPage) {
  auto ai = snippet("<kw>", "Tom & \"Jerry\"", "a<b>c & 'd'", "g-work");
  ai.ai_generated = true;
  const std::vector<snippets::Snippet> library{
      snippet("sig", "Signature", std::string(81, 'x')),
      ai,
      snippet("exact", "Exact", std::string(80, 'y'), "g-work"),
      snippet("lost", "Orphan", "in no section", "g-deleted"),
      snippet("quiet", "Quiet", "", "g-quiet"),
  };
  auto disabled = snippet("off", "Off", "disabled too");
  disabled.enabled = false;
  auto with_disabled = library;
  with_disabled.push_back(disabled);
  const std::vector<snippets::Group> groups{group("g-empty", "Empty", "no snippets"),
                                            group("g-work", "Work <b>", "For \"work\" & play"),
                                            group("g-quiet", "Quiet", "")};
  EXPECT_EQ(render_cheat_sheet(with_disabled, groups, kGeneratedAt), golden("cheat_sheet.html"));
}

TEST(CheatSheetTest, AnEmptyLibraryHasNoSection) {
  const std::string page = render_cheat_sheet({}, {group("g", "G", "")}, kGeneratedAt);
  const std::string tail = "Generated on 2026-03-04 23:59</p></body></html>";
  ASSERT_GE(page.size(), tail.size());
  EXPECT_EQ(page.substr(page.size() - tail.size()), tail);
  EXPECT_EQ(page.find("<h2>"), std::string::npos);
}

TEST(CheatSheetTest, CutsLongTextsAtACharacterBoundary) {
  const struct {
    std::string text;
    std::string preview;
  } cases[] = {
      {std::string(80, 'a'), std::string(80, 'a')},
      {std::string(81, 'a'), std::string(80, 'a') + "..."},
      {std::string(79, 'a') + "é!", std::string(79, 'a') + "..."},  // é spans bytes 80 and 81
      {std::string(77, 'a') + "€", std::string(77, 'a') + "€"},     // exactly 80 bytes
      {std::string(78, 'a') + "€", std::string(78, 'a') + "..."},   // € would end at byte 81
  };
  for (const auto& c : cases) {
    const std::string table = render_snippet_table({snippet("k", "n", c.text)});
    const std::string expected = "<td class='snippet'>" + c.preview + "</td>";
    EXPECT_NE(table.find(expected), std::string::npos) << table;
  }
}

using CheatSheetCommandTest = MigrationTest;

TEST_F(CheatSheetCommandTest, RendersTheStoredLibraryInUtcWithoutAsking) {
  testing::ScopedTimeZone zone("Asia/Jakarta");
  clock_->set_wall_time(kGeneratedAt);
  const auto work = add_group("Work");
  add_snippet("w", "in work", work.uuid);
  add_snippet("u", "ungrouped");
  const std::string page = ok("generate_cheat_sheet");
  EXPECT_NE(page.find("Generated on 2026-03-04 23:59</p><h2>📁 Ungrouped</h2>"), std::string::npos);
  EXPECT_LT(page.find("'keyword'>u<"), page.find("<h2>📁 Work</h2>"));
  EXPECT_GT(page.find("'keyword'>w<"), page.find("<h2>📁 Work</h2>"));
  EXPECT_TRUE(asked_.empty());
}

}  // namespace
}  // namespace tavrelo::migration
