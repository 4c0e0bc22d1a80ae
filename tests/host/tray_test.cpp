#include "host/tray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrelo::host {
namespace {

std::vector<TrayItem> default_menu() {
  return {{"show", "Show Tavrelo", true, std::nullopt},
          {"pause", "Pause expansion", true, false},
          {"quit", "Quit", true, std::nullopt}};
}

TEST(Tray, ClickReachesHandlersWithTheItemId) {
  Tray tray;
  ASSERT_TRUE(tray.set_menu(default_menu()).ok());
  std::vector<std::string> clicked;
  tray.add_click_handler([&](const std::string& id) { clicked.push_back(id); });
  ASSERT_TRUE(tray.click("pause").ok());
  ASSERT_TRUE(tray.click("quit").ok());
  EXPECT_EQ(clicked, (std::vector<std::string>{"pause", "quit"}));
}

TEST(Tray, DisabledUnknownAndRemovedItemsCannotBeClicked) {
  Tray tray;
  ASSERT_TRUE(tray.set_menu(default_menu()).ok());
  int clicks = 0;
  tray.add_click_handler([&](const std::string&) { ++clicks; });

  ASSERT_TRUE(tray.set_enabled("pause", false).ok());
  EXPECT_EQ(tray.click("pause").error_text(), "Tray item is disabled: pause");
  EXPECT_EQ(tray.click("nope").error_text(), "Tray item not found: nope");
  ASSERT_TRUE(tray.remove("show").ok());
  EXPECT_FALSE(tray.click("show").ok());
  EXPECT_FALSE(tray.remove("show").ok());
  EXPECT_EQ(clicks, 0);
}

TEST(Tray, UpdatesChangeOnlyTheNamedItem) {
  Tray tray;
  ASSERT_TRUE(tray.set_menu(default_menu()).ok());
  ASSERT_TRUE(tray.set_text("pause", "Resume expansion").ok());
  ASSERT_TRUE(tray.set_checked("pause", true).ok());
  EXPECT_EQ(tray.item("pause"), (TrayItem{"pause", "Resume expansion", true, true}));
  EXPECT_EQ(tray.item("show")->text, "Show Tavrelo");
  EXPECT_FALSE(tray.set_text("missing", "x").ok());
}

TEST(Tray, MenuWithDuplicateOrEmptyIdsIsRefusedAndTheOldMenuStays) {
  Tray tray;
  ASSERT_TRUE(tray.set_menu(default_menu()).ok());
  EXPECT_FALSE(tray.set_menu({{"a", "A"}, {"a", "B"}}).ok());
  EXPECT_FALSE(tray.set_menu({{"", "A"}}).ok());
  EXPECT_EQ(tray.items(), default_menu());
}

}  // namespace
}  // namespace tavrelo::host
