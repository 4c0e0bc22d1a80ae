#include "desktop/foreground/foreground_queries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"

namespace tavrelo::services {
namespace {

class ForegroundQueriesTest : public ::testing::Test {
 protected:
  ForegroundQueriesTest() { clear_previous_foreground(); }
  ~ForegroundQueriesTest() override { clear_previous_foreground(); }

  platform::sim::AppInfo start_app(platform::sim::AppSetup setup) {
    return desktop_->create_app(std::move(setup));
  }
  platform::sim::AppInfo start_app(std::string exe) {
    platform::sim::AppSetup setup;
    setup.exe_name = std::move(exe);
    return start_app(std::move(setup));
  }
  platform::sim::AppInfo start_own_window() {
    platform::sim::AppSetup setup;
    setup.exe_name = "tavrelo.exe";
    setup.own_process = true;
    return start_app(std::move(setup));
  }

  platform::WindowManager& windows() { return platform_->windows(); }

  tavrelo::testing::TempDir temp_;
  std::unique_ptr<platform::Platform> platform_ =
      tavrelo::testing::make_sim_platform(temp_, std::make_shared<ManualClock>());
  platform::sim::SimDesktop* desktop_ = platform_->sim();
};

TEST_F(ForegroundQueriesTest, TheAppInFrontIsNamedAsItsPathSpellsIt) {
  platform::sim::AppSetup setup;
  setup.exe_name = "notepad.exe";
  setup.exe_path = "C:\\Windows\\System32\\Notepad.EXE";
  const auto notepad = start_app(std::move(setup));
  EXPECT_EQ(foreground_app_name(windows()), "Notepad.EXE");
  EXPECT_EQ(window_process_name(windows(), notepad.window), "Notepad.EXE");
  EXPECT_FALSE(is_foreground_terminal(windows()));

  start_app("bash.exe");
  EXPECT_TRUE(is_foreground_terminal(windows()));
}

TEST_F(ForegroundQueriesTest, WithOneOfTheProgramsWindowsInFrontTheRememberedAppIsNamed) {
  start_own_window();
  EXPECT_EQ(foreground_app_name(windows()), std::nullopt);  // nothing remembered

  start_app("notepad.exe");
  remember_previous_foreground(windows());
  start_own_window();
  EXPECT_EQ(foreground_app_name(windows()), "notepad.exe");
  remember_previous_foreground(windows());  // our own window in front: the target stays
  EXPECT_EQ(foreground_app_name(windows()), "notepad.exe");

  clear_previous_foreground();
  EXPECT_EQ(foreground_app_name(windows()), std::nullopt);
}

TEST_F(ForegroundQueriesTest, TheUsersWindowTitleIsTheRememberedOneWhileOneOfTheProgramsWindowsIsInFront) {
  platform::sim::AppSetup browser;
  browser.exe_name = "chrome.exe";
  browser.title = u"Inbox - Example Mail - Google Chrome";
  start_app(std::move(browser));
  EXPECT_EQ(user_window_title(windows()), "Inbox - Example Mail - Google Chrome");
  remember_previous_foreground(windows());
  start_own_window();
  EXPECT_EQ(user_window_title(windows()), "Inbox - Example Mail - Google Chrome");
  EXPECT_NE(foreground_window_title(windows()), user_window_title(windows())) << "the menu's own title";

  clear_previous_foreground();
  EXPECT_EQ(user_window_title(windows()), std::nullopt);
}

TEST_F(ForegroundQueriesTest, AProcessThatCannotBeOpenedGivesTheRememberedNameOrNone) {
  platform::sim::AppSetup elevated;
  elevated.exe_name = "regedit.exe";
  elevated.elevated = true;
  const auto protected_app = start_app(elevated);
  EXPECT_EQ(window_process_name(windows(), protected_app.window), std::nullopt);
  EXPECT_EQ(foreground_app_name(windows()), std::nullopt);

  start_app("wezterm-gui.exe");
  remember_previous_foreground(windows());
  start_app(elevated);
  EXPECT_EQ(foreground_app_name(windows()), "wezterm-gui.exe");
  EXPECT_TRUE(is_foreground_terminal(windows()));
}

TEST_F(ForegroundQueriesTest, WindowProcessNameNeedsAWindowAndAFileName) {
  EXPECT_EQ(window_process_name(windows(), 0), std::nullopt);
  EXPECT_EQ(window_process_name(windows(), 0xdead0), std::nullopt);
  platform::sim::AppSetup folder;
  folder.exe_name = "odd";
  folder.exe_path = "C:\\Apps\\";
  EXPECT_EQ(window_process_name(windows(), start_app(folder).window), std::nullopt);
  platform::sim::AppSetup bare;
  bare.exe_name = "bare";
  bare.exe_path = "bare.exe";
  EXPECT_EQ(window_process_name(windows(), start_app(bare).window), "bare.exe");
}

TEST_F(ForegroundQueriesTest, TitlesAreCutWhereTheBufferEndsAndLoneSurrogatesBecomeReplacementCharacters) {
  const auto app = start_app("notepad.exe");
  const struct {
    std::u16string title;
    std::optional<std::string> expected;
  } rows[] = {
      {u"Untitled - Notepad", "Untitled - Notepad"},
      {std::u16string(600, u'a'), std::string(511, 'a')},
      {std::u16string(511, u'b'), std::string(511, 'b')},
      // A pair split by the cut loses its second half.
      {std::u16string(510, u'c') + u"\U0001F600", std::string(510, 'c') + "\xEF\xBF\xBD"},
      {std::u16string(u"x") + char16_t(0xD83D) + u"y", "x\xEF\xBF\xBDy"},
      {u"", std::nullopt},
  };
  for (const auto& row : rows) {
    desktop_->set_title(app.window, row.title);
    EXPECT_EQ(foreground_window_title(windows()), row.expected) << row.title.size() << " units";
  }
}

TEST_F(ForegroundQueriesTest, WithoutAForegroundWindowThereIsNoNameAndNoTitle) {
  EXPECT_EQ(foreground_app_name(windows()), std::nullopt);
  EXPECT_EQ(foreground_window_title(windows()), std::nullopt);
  EXPECT_FALSE(is_foreground_terminal(windows()));
}

}  // namespace
}  // namespace tavrelo::services
