#include "host/gtk/tray_indicator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/window_manager.h"
#include "support/xvfb_display.h"
#include "x_test_client.h"

namespace tavrelo::host::gtk {
namespace {

// What a person sees of a menu item: "[x] " for a ticked check item, "[ ] " for an unticked
// one, " (off)" for a disabled item, "---" for a separator.
std::string describe(GtkWidget* item) {
  if (GTK_IS_SEPARATOR_MENU_ITEM(item)) return "---";
  std::string text;
  if (GTK_IS_CHECK_MENU_ITEM(item))
    text = gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item)) ? "[x] " : "[ ] ";
  text += gtk_menu_item_get_label(GTK_MENU_ITEM(item));
  if (!gtk_widget_get_sensitive(item)) text += " (off)";
  return text;
}

std::vector<GtkWidget*> items_of(GtkMenu* menu) {
  std::vector<GtkWidget*> items;
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* node = children; node != nullptr; node = node->next) items.push_back(GTK_WIDGET(node->data));
  g_list_free(children);
  return items;
}

std::vector<std::string> describe(GtkMenu* menu) {
  std::vector<std::string> texts;
  for (GtkWidget* item : items_of(menu)) texts.push_back(describe(item));
  return texts;
}

// Runs the toolkit's loop until `done` holds, for at most 30 s: a tray answers in its own time.
bool pump_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class GtkTrayIndicatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef TAVRELO_SANITIZER_BUILD
    GTEST_SKIP() << "GTK and GLib are not built with the sanitizers";
#endif
    ASSERT_TRUE(tavrelo::testing::shared_xvfb_display().running()) << "Xvfb did not start";
    // No session bus: the indicator has no host to show on, which must not matter.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavrelo-test-bus", 1);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    indicator_ = std::make_shared<GtkTrayIndicator>(tray_, main_, "tavrelo");
    tray_.set_presenter(indicator_);
  }

  void TearDown() override {
    tray_.set_presenter(nullptr);
    indicator_.reset();
    main_.run_pending();  // the widgets go on the main thread
  }

  TrayIconOptions options() {
    return TrayIconOptions{"tray",
                           "Tip",
                           {{"show", "Show", true, std::nullopt},
                            {"pause", "Pause", true, false},
                            tray_separator(),
                            {"help", "Help", false, std::nullopt},
                            {"quit", "Quit", true, std::nullopt}},
                           [this](const std::string& item) { clicked_.push_back(item); },
                           nullptr};
  }

  Tray tray_;
  MainThread main_;
  std::shared_ptr<GtkTrayIndicator> indicator_;
  std::vector<std::string> clicked_;
};

TEST_F(GtkTrayIndicatorTest, TheMenuShowsTheModelsItemsAndFollowsItsChangesOnTheMainThread) {
  ASSERT_TRUE(tray_.create_icon(options()).ok());
  EXPECT_EQ(indicator_->menu(), nullptr) << "nothing is built off the main thread";
  main_.run_pending();
  ASSERT_NE(indicator_->menu(), nullptr);
  EXPECT_EQ(describe(indicator_->menu()),
            (std::vector<std::string>{"Show", "[ ] Pause", "---", "Help (off)", "Quit"}));

  ASSERT_TRUE(tray_.set_text("show", "Hide").ok());
  ASSERT_TRUE(tray_.set_enabled("help", true).ok());
  ASSERT_TRUE(tray_.set_checked("pause", true).ok());
  main_.run_pending();
  EXPECT_EQ(describe(indicator_->menu()),
            (std::vector<std::string>{"Hide", "[x] Pause", "---", "Help", "Quit"}));
  EXPECT_TRUE(clicked_.empty()) << "ticking an item from the model is not a click";

  ASSERT_TRUE(tray_.remove_icon("tray"));
  main_.run_pending();
  EXPECT_EQ(indicator_->menu(), nullptr);
}

TEST_F(GtkTrayIndicatorTest, PickingAMenuItemClicksItInTheModel) {
  ASSERT_TRUE(tray_.create_icon(options()).ok());
  main_.run_pending();
  std::vector<GtkWidget*> items = items_of(indicator_->menu());
  ASSERT_EQ(items.size(), 5u);

  gtk_menu_item_activate(GTK_MENU_ITEM(items[1]));
  EXPECT_EQ(clicked_, std::vector<std::string>{"pause"});
  EXPECT_EQ(tray_.item("pause")->checked, true);
  main_.run_pending();
  EXPECT_EQ(describe(indicator_->menu())[1], "[x] Pause");

  items = items_of(indicator_->menu());
  gtk_menu_item_activate(GTK_MENU_ITEM(items[3]));  // disabled: the model refuses it
  gtk_menu_item_activate(GTK_MENU_ITEM(items[4]));
  EXPECT_EQ(clicked_, (std::vector<std::string>{"pause", "quit"}));
}

TEST_F(GtkTrayIndicatorTest,
       WithoutAStatusNotifierHostTheIconSitsInAnXEmbedTrayWhoseLeftClickReachesTheModel) {
  std::vector<TrayIconEvent> icon_events;
  TrayIconOptions with_clicks = options();
  with_clicks.on_icon = [&](const TrayIconEvent& event) { icon_events.push_back(event); };
  ASSERT_TRUE(tray_.create_icon(with_clicks).ok());
  main_.run_pending();
  pump_until([] { return true; });
  EXPECT_FALSE(indicator_->has_tray());
  EXPECT_FALSE(tray_.reachable()) << "nothing on the display shows the icon";
  EXPECT_FALSE(indicator_->system_tray_icon());

  tavrelo::testing::TrayPanel panel(tavrelo::testing::shared_xvfb_display().name());
  ASSERT_TRUE(panel.started()) << "tint2 is not installed";
  ASSERT_TRUE(pump_until([&] { return indicator_->system_tray_icon().has_value(); }));
  EXPECT_TRUE(tray_.reachable());

  const std::uint64_t icon = *indicator_->system_tray_icon();
  ASSERT_TRUE(pump_until([&] {
    return tavrelo::testing::xdotool("mousemove --window " + std::to_string(icon) + " 3 3 click 1") &&
           pump_until([] { return true; }) && !icon_events.empty();
  }));
  EXPECT_EQ(icon_events.front().kind, TrayIconEventKind::click);
  EXPECT_EQ(icon_events.front().button, TrayMouseButton::left);
  EXPECT_EQ(icon_events.front().state, TrayButtonState::up);
  EXPECT_TRUE(clicked_.empty()) << "a left click opens no menu item";
}

}  // namespace
}  // namespace tavrelo::host::gtk
