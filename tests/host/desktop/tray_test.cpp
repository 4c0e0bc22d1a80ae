#include "host/desktop/tray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrelo::host {
namespace {

std::vector<TrayItem> default_menu() {
  return {{"show", "Show Tavrelo", true, std::nullopt},
          {"pause", "Pause expansion", true, false},
          tray_separator(),
          {"quit", "Quit", true, std::nullopt}};
}

// An icon whose handlers write down what they hear.
struct RecordedIcon {
  std::vector<std::string> menu_clicks;
  std::vector<TrayIconEvent> icon_events;

  TrayIconOptions options(std::string id = "tray") {
    return TrayIconOptions{std::move(id), "Tip", default_menu(),
                           [this](const std::string& item) { menu_clicks.push_back(item); },
                           [this](const TrayIconEvent& event) { icon_events.push_back(event); }};
  }
};

TEST(Tray, MenuClicksAndIconEventsReachTheIconsHandlersAndACheckItemFlipsItsTick) {
  Tray tray;
  RecordedIcon icon;
  ASSERT_TRUE(tray.create_icon(icon.options()).ok());
  ASSERT_TRUE(tray.click("pause").ok());
  EXPECT_EQ(tray.item("pause")->checked, true);
  ASSERT_TRUE(tray.click("quit").ok());
  ASSERT_TRUE(tray.click("pause").ok());
  EXPECT_EQ(tray.item("pause")->checked, false);
  EXPECT_EQ(tray.item("quit")->checked, std::nullopt) << "a command item never gets a tick";
  EXPECT_EQ(icon.menu_clicks, (std::vector<std::string>{"pause", "quit", "pause"}));

  const TrayIconEvent right_down{TrayIconEventKind::click, TrayMouseButton::right, TrayButtonState::down};
  ASSERT_TRUE(tray.icon_event(right_down).ok());
  ASSERT_EQ(icon.icon_events.size(), 1u);
  EXPECT_EQ(icon.icon_events[0].button, TrayMouseButton::right);
  EXPECT_EQ(icon.icon_events[0].state, TrayButtonState::down);
}

TEST(Tray, DisabledUnknownAndSeparatorItemsCannotBeClicked) {
  Tray tray;
  RecordedIcon icon;
  ASSERT_TRUE(tray.create_icon(icon.options()).ok());
  ASSERT_TRUE(tray.set_enabled("pause", false).ok());
  EXPECT_EQ(tray.click("pause").error_text(), "Tray item is disabled: pause");
  EXPECT_EQ(tray.item("pause")->checked, false) << "a refused click leaves the tick";
  EXPECT_EQ(tray.click("nope").error_text(), "Tray item not found: nope");
  EXPECT_EQ(tray.click("").error_text(), "Tray item not found: ");
  EXPECT_TRUE(icon.menu_clicks.empty());
}

TEST(Tray, UpdatesChangeOnlyTheNamedItem) {
  Tray tray;
  RecordedIcon icon;
  ASSERT_TRUE(tray.create_icon(icon.options()).ok());
  ASSERT_TRUE(tray.set_text("pause", "Resume expansion").ok());
  ASSERT_TRUE(tray.set_checked("pause", true).ok());
  EXPECT_EQ(tray.item("pause"), (TrayItem{"pause", "Resume expansion", true, true}));
  EXPECT_EQ(tray.item("show")->text, "Show Tavrelo");
  EXPECT_EQ(tray.set_text("missing", "x").error_text(), "Tray item not found: missing");
}

TEST(Tray, AnInvalidIconIsRefusedAndTheIconBeforeStays) {
  Tray tray;
  RecordedIcon icon;
  ASSERT_TRUE(tray.create_icon(icon.options()).ok());
  RecordedIcon other;
  TrayIconOptions duplicate = other.options("other");
  duplicate.menu = {{"a", "A"}, {"a", "B"}};
  EXPECT_EQ(tray.create_icon(std::move(duplicate)).error_text(), "Duplicate tray item id: a");
  TrayIconOptions unnamed_item = other.options("other");
  unnamed_item.menu = {{"", "A"}};
  EXPECT_EQ(tray.create_icon(std::move(unnamed_item)).error_text(), "A tray item needs an id");
  EXPECT_EQ(tray.create_icon(other.options("")).error_text(), "A tray icon needs an id");
  EXPECT_EQ(tray.icon_id(), "tray");
  EXPECT_EQ(tray.items(), default_menu());
}

TEST(Tray, ANewIconReplacesTheOldOneWithItsHandlers) {
  Tray tray;
  RecordedIcon first;
  RecordedIcon second;
  ASSERT_TRUE(tray.create_icon(first.options()).ok());
  ASSERT_TRUE(tray.set_text("show", "changed").ok());
  ASSERT_TRUE(tray.create_icon(second.options()).ok());
  ASSERT_TRUE(tray.click("show").ok());
  ASSERT_TRUE(tray.icon_event({}).ok());
  EXPECT_TRUE(first.menu_clicks.empty());
  EXPECT_TRUE(first.icon_events.empty());
  EXPECT_EQ(second.menu_clicks, std::vector<std::string>{"show"});
  EXPECT_EQ(second.icon_events.size(), 1u);
  EXPECT_EQ(tray.item("show")->text, "Show Tavrelo");
}

TEST(Tray, ARemovedIconIsGoneOnlyWhenItsIdMatches) {
  Tray tray;
  RecordedIcon icon;
  EXPECT_EQ(tray.click("show").error_text(), "There is no tray icon");
  ASSERT_TRUE(tray.create_icon(icon.options()).ok());
  EXPECT_FALSE(tray.remove_icon("other"));
  EXPECT_TRUE(tray.visible());
  EXPECT_TRUE(tray.remove_icon("tray"));
  EXPECT_FALSE(tray.remove_icon("tray"));
  EXPECT_EQ(tray.icon_id(), std::nullopt);
  EXPECT_FALSE(tray.visible());
  EXPECT_TRUE(tray.items().empty());
  EXPECT_EQ(tray.click("show").error_text(), "There is no tray icon");
  EXPECT_EQ(tray.icon_event({}).error_text(), "There is no tray icon");
  EXPECT_EQ(tray.set_text("show", "x").error_text(), "There is no tray icon");
  EXPECT_TRUE(icon.menu_clicks.empty());
}

TEST(Tray, HandlersMayChangeTheTrayTheyAreCalledFrom) {
  Tray tray;
  TrayIconOptions options{"tray", "Tip", default_menu(), nullptr, nullptr};
  options.on_menu = [&tray](const std::string& item) {
    if (item == "pause") (void)tray.set_text("pause", "Paused");
    if (item == "quit") tray.remove_icon("tray");
  };
  ASSERT_TRUE(tray.create_icon(std::move(options)).ok());
  ASSERT_TRUE(tray.click("pause").ok());
  EXPECT_EQ(tray.item("pause")->text, "Paused");
  ASSERT_TRUE(tray.click("quit").ok());
  EXPECT_EQ(tray.icon_id(), std::nullopt);
}

TEST(Tray, AShellRestartForgetsTheIconAndBroadcastsTaskbarCreatedToItsListeners) {
  Tray tray;
  RecordedIcon icon;
  ASSERT_TRUE(tray.create_icon(icon.options()).ok());
  std::vector<std::uint32_t> heard;
  tray.add_taskbar_created_listener([&heard](std::uint32_t message) { heard.push_back(message); });
  const ListenerId gone = tray.add_taskbar_created_listener([](std::uint32_t) { FAIL() << "removed"; });
  tray.remove_taskbar_created_listener(gone);

  tray.broadcast_taskbar_created();
  EXPECT_EQ(heard, std::vector<std::uint32_t>{tray.taskbar_created_message()});
  EXPECT_GE(tray.taskbar_created_message(), 0xC000u);
  EXPECT_EQ(tray.icon_id(), "tray") << "the registry still holds it";
  EXPECT_FALSE(tray.visible());
  EXPECT_EQ(tray.click("show").error_text(), "The tray icon is not shown");
  EXPECT_EQ(tray.icon_event({}).error_text(), "The tray icon is not shown");

  ASSERT_TRUE(tray.create_icon(icon.options()).ok());
  EXPECT_TRUE(tray.visible());
  ASSERT_TRUE(tray.click("show").ok());
  EXPECT_EQ(icon.menu_clicks, std::vector<std::string>{"show"});
}

}  // namespace
}  // namespace tavrelo::host
