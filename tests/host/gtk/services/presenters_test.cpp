// The seams through which a real desktop presents the tray, notifications and global shortcuts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/desktop/global_shortcuts.h"
#include "host/desktop/notifications.h"
#include "host/desktop/tray.h"

namespace tavrelo::host {
namespace {

class RecordingTrayPresenter : public TrayPresenter {
 public:
  void icon_changed(const TraySnapshot& snapshot) override { heard.push_back(snapshot); }
  void icon_removed() override { heard.push_back(std::nullopt); }
  std::vector<std::optional<TraySnapshot>> heard;
};

TEST(TrayPresenter, HearsTheCurrentIconAndEveryChangeIncludingAClickedTick) {
  Tray tray;
  std::vector<TrayItem> menu{
      {"pause", "Pause", true, false}, tray_separator(), {"quit", "Quit", true, std::nullopt}};
  ASSERT_TRUE(tray.create_icon(TrayIconOptions{"tray", "Tip", menu, nullptr, nullptr}).ok());
  auto presenter = std::make_shared<RecordingTrayPresenter>();
  tray.set_presenter(presenter);
  ASSERT_EQ(presenter->heard.size(), 1u) << "a late presenter hears the icon as it is";
  EXPECT_EQ(*presenter->heard[0], (TraySnapshot{"tray", "Tip", menu, true}));

  ASSERT_TRUE(tray.click("pause").ok());
  ASSERT_TRUE(tray.set_text("quit", "Exit").ok());
  EXPECT_FALSE(tray.set_text("nope", "x").ok());
  tray.broadcast_taskbar_created();
  ASSERT_TRUE(tray.remove_icon("tray"));
  ASSERT_EQ(presenter->heard.size(), 5u) << "a refused change is not presented";
  EXPECT_EQ(presenter->heard[1]->menu[0].checked, true);
  EXPECT_EQ(presenter->heard[2]->menu[2].text, "Exit");
  EXPECT_FALSE(presenter->heard[3]->shown);
  EXPECT_EQ(presenter->heard[4], std::nullopt);
}

class RecordingNotificationPresenter : public NotificationPresenter {
 public:
  explicit RecordingNotificationPresenter(const Notifications& log) : log_(log) {}
  void present(const Notification& notification) override {
    heard.push_back(notification.title + "/" + notification.body);
    recorded_before.push_back(log_.shown().size());
  }
  std::vector<std::string> heard;
  std::vector<std::size_t> recorded_before;

 private:
  const Notifications& log_;
};

TEST(NotificationPresenter, IsCalledWithEachNotificationAfterItWasRecorded) {
  Notifications notifications;
  notifications.notify("Early", "no presenter yet");
  auto presenter = std::make_shared<RecordingNotificationPresenter>(notifications);
  notifications.set_presenter(presenter);
  notifications.notify("Saved", "3 snippets");
  notifications.notify("Paused", "");
  EXPECT_EQ(presenter->heard, (std::vector<std::string>{"Saved/3 snippets", "Paused/"}));
  EXPECT_EQ(presenter->recorded_before, (std::vector<std::size_t>{2, 3}));
}

// Grabs as a desktop would: a set of chords another application holds.
class FakeGrabber : public ShortcutGrabber {
 public:
  Status grab(const Shortcut& shortcut) override {
    calls.push_back("grab " + shortcut.text());
    if (held_elsewhere.contains(shortcut.text())) return shortcut_taken_error(shortcut);
    return {};
  }
  void ungrab(const Shortcut& shortcut) override { calls.push_back("ungrab " + shortcut.text()); }
  std::set<std::string> held_elsewhere;
  std::vector<std::string> calls;
};

TEST(ShortcutGrabber, DecidesRegistrationAndHearsEveryRelease) {
  GlobalShortcuts shortcuts;
  auto grabber = std::make_shared<FakeGrabber>();
  grabber->held_elsewhere = {"Alt+Space"};
  shortcuts.set_grabber(grabber);
  auto parsed = [](std::string_view text) { return *parse_shortcut(text); };
  int heard = 0;
  auto handler = [&heard](const ShortcutEvent&) { ++heard; };

  EXPECT_EQ(shortcuts.register_text("Alt+Space", handler).error_text(),
            "Shortcut Alt+Space is already registered");
  EXPECT_FALSE(shortcuts.press(parsed("Alt+Space")));
  ASSERT_TRUE(shortcuts.register_text("Ctrl+K", handler).ok());
  ASSERT_TRUE(shortcuts.register_text("Ctrl+J", handler).ok());
  EXPECT_FALSE(shortcuts.register_text("Ctrl+K", handler).ok()) << "ours already: the desktop is not asked";
  EXPECT_TRUE(shortcuts.press(parsed("Ctrl+K")));
  EXPECT_EQ(heard, 1);

  ASSERT_TRUE(shortcuts.unregister(parsed("Ctrl+K")).ok());
  EXPECT_FALSE(shortcuts.unregister(parsed("Ctrl+K")).ok());
  shortcuts.unregister_all();
  EXPECT_EQ(grabber->calls, (std::vector<std::string>{"grab Alt+Space", "grab Ctrl+K", "grab Ctrl+J",
                                                      "ungrab Ctrl+K", "ungrab Ctrl+J"}));
  EXPECT_TRUE(shortcuts.register_text("Ctrl+K", handler).ok()) << "a released chord registers again";
}

}  // namespace
}  // namespace tavrelo::host
