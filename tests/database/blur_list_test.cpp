#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "database/blur_list.h"
#include "database/preference_store.h"
#include "storage_fixture.h"
#include "utils/json.h"

namespace tavrelo::database::tests {
namespace {

using ::testing::UnorderedElementsAreArray;

class BlurListTest : public StorageTest {
 protected:
  void SetUp() override { start(); }

  void add_snippets(int count) {
    for (int i = 1; i <= count; ++i) {
      const auto n = std::to_string(i);
      exec("INSERT INTO snippets (uuid, name, keyword, snippet, created_at, modified_at) VALUES ('s" + n + "', 'n', 'k" +
           n + "', 'text " + n + "', 't', 't')");
    }
  }
  void add_clipboard(std::string_view content) {
    exec("INSERT INTO clipboard_history (content, created_at) VALUES ('" + std::string(content) + "', 't')");
  }
  // The set as saved in the preference, or none when it was never written.
  std::optional<std::vector<BlurredItem>> saved_items() {
    const auto stored = read_preference("blurred_items");
    if (!stored.ok() || !*stored) return std::nullopt;
    std::vector<BlurredItem> items;
    for (const auto& element : Json::parse(**stored))
      items.push_back({element["item_type"].get<std::string>(), element["item_id"].get<std::string>()});
    return items;
  }
};

TEST_F(BlurListTest, ToggleAddsThenRemovesAndSavesEachTime) {
  EXPECT_TRUE(toggle_blur_item({"snippet", "s1"}));
  EXPECT_EQ(saved_items(), (std::vector<BlurredItem>{{"snippet", "s1"}}));
  EXPECT_FALSE(toggle_blur_item({"snippet", "s1"}));
  EXPECT_TRUE(blurred_items().empty());
  EXPECT_EQ(saved_items(), std::vector<BlurredItem>{});
  EXPECT_EQ(*read_preference("blurred_items"), "[]");
}

TEST_F(BlurListTest, ItemTypesCompareExactly) {
  EXPECT_TRUE(toggle_blur_item({"Snippet", "s1"}));
  EXPECT_TRUE(toggle_blur_item({"snippet", "s1"}));
  EXPECT_EQ(unblur_all_snippets(), 1);
  EXPECT_EQ(blurred_items(), (std::vector<BlurredItem>{{"Snippet", "s1"}}));
}

TEST_F(BlurListTest, BlurAllCountsOnlyNewItems) {
  exec("DELETE FROM snippets");
  add_snippets(5);
  toggle_blur_item({"snippet", "s1"});
  toggle_blur_item({"snippet", "s2"});
  EXPECT_EQ(*blur_all_snippets(), 3);
  EXPECT_EQ(*blur_all_snippets(), 0);
  EXPECT_EQ(saved_items()->size(), 5u);

  add_clipboard("a");
  add_clipboard("b");
  EXPECT_EQ(*blur_all_clipboard(), 2);
  EXPECT_THAT(blurred_items(), ::testing::IsSupersetOf({BlurredItem{"clipboard", "1"}, BlurredItem{"clipboard", "2"}}));
}

TEST_F(BlurListTest, UnblurAllRemovesOneTypeAndAlwaysSaves) {
  EXPECT_EQ(unblur_all_clipboard(), 0);
  EXPECT_EQ(saved_items(), std::vector<BlurredItem>{});  // an empty set is still written
  for (const char* id : {"1", "2", "3", "4"}) toggle_blur_item({"clipboard", id});
  toggle_blur_item({"snippet", "s1"});
  EXPECT_EQ(unblur_all_clipboard(), 4);
  EXPECT_EQ(saved_items(), (std::vector<BlurredItem>{{"snippet", "s1"}}));
}

TEST_F(BlurListTest, BlurAllFailsWithoutChangingTheSet) {
  toggle_blur_item({"snippet", "keep"});
  exec("DROP TABLE clipboard_entry_tags");
  exec("DROP TABLE clipboard_history");
  EXPECT_EQ(blur_all_clipboard().error_text(), "no such table: clipboard_history");
  forget_process_state();
  EXPECT_EQ(blur_all_snippets().error_text(), "Database not initialized");
  EXPECT_TRUE(blurred_items().empty());
}

TEST_F(BlurListTest, RescanBlursSensitiveTextsAndSavesOnlyWhenSomethingWasAdded) {
  exec("DELETE FROM snippets");
  add_snippets(2);
  exec("UPDATE snippets SET snippet = 'password=hunter2' WHERE uuid = 's2'");
  add_clipboard("plain");
  add_clipboard("token SECRET-1");
  const SensitiveTextCheck detector = [](std::string_view text) {
    return text.find("password") != std::string_view::npos || text.find("SECRET") != std::string_view::npos;
  };

  const auto first = rescan_and_blur_history(detector);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first->snippets, 1);
  EXPECT_EQ(first->clipboard, 1);
  EXPECT_THAT(*saved_items(), UnorderedElementsAreArray(std::vector<BlurredItem>{{"snippet", "s2"}, {"clipboard", "2"}}));

  ASSERT_TRUE(delete_preference("blurred_items").ok());
  const auto second = rescan_and_blur_history(detector);
  EXPECT_EQ(second->snippets + second->clipboard, 0);
  EXPECT_EQ(saved_items(), std::nullopt);  // nothing new, nothing written
}

TEST_F(BlurListTest, RescanScansLessWhenATableIsMissingAndFailsOnlyWithoutDatabase) {
  add_clipboard("SECRET");
  exec("DROP TABLE snippets");
  const auto counts = rescan_and_blur_history([](std::string_view) { return true; });
  ASSERT_TRUE(counts.ok());
  EXPECT_EQ(counts->snippets, 0);
  EXPECT_EQ(counts->clipboard, 1);
  forget_process_state();
  EXPECT_EQ(rescan_and_blur_history([](std::string_view) { return true; }).error_text(), "Database not initialized");
}

TEST_F(BlurListTest, BlurSwitchIsOnOnlyForExactTrue) {
  EXPECT_FALSE(is_blur_enabled());
  for (const auto& [stored, enabled] : std::vector<std::pair<std::string, bool>>{
           {"true", true}, {"TRUE", false}, {"1", false}, {"", false}, {"false", false}}) {
    ASSERT_TRUE(write_preference("blur_enabled", stored).ok());
    EXPECT_EQ(is_blur_enabled(), enabled) << stored;
  }
  save_blur_enabled(true);
  EXPECT_EQ(*read_preference("blur_enabled"), "true");
  save_blur_enabled(false);
  EXPECT_EQ(*read_preference("blur_enabled"), "false");
}

TEST_F(BlurListTest, EveryWayOfBlurringSurvivesARestart) {
  add_clipboard("x");
  toggle_blur_item({"snippet", "by-toggle"});
  EXPECT_TRUE(blur_item({"clipboard", "1"}));  // the automatic blur of a sensitive capture
  EXPECT_FALSE(blur_item({"clipboard", "1"}));
  forget_process_state();
  EXPECT_TRUE(blurred_items().empty());
  start();
  EXPECT_EQ(blurred_items(), (std::vector<BlurredItem>{{"clipboard", "1"}, {"snippet", "by-toggle"}}));
}

}  // namespace
}  // namespace tavrelo::database::tests
