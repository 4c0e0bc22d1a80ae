#include "setup/windows/window_side.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "keyboard/own_windows.h"
#include "desktop/foreground/previous_foreground.h"
#include "popups/diagnostics.h"
#include "popups/menu_show_times.h"
#include "setup/windows/warmup_services.h"
#include "setup/windows/window_events.h"
#include "setup/windows/window_side_fixture.h"
#include "utils/threads/quitting.h"

namespace tavrelo::setup {
namespace {

using namespace std::chrono_literals;
using magic_menu::PopupWindowKind;

using tests::WindowSideTest;

// --- window events

TEST_F(WindowSideTest, AFocusLossHidesTheMenusOutsideTheirGraceAndLeavesTheOtherWindowsShown) {
  struct Case {
    std::string label;
    std::chrono::milliseconds after_show;
    bool hidden;
    bool close_pending;  // idle eviction scheduled (never for the magic menu; gated windows need a safe
                         // report)
  };
  const Case cases[] = {
      {"magic-menu", 300ms, false, false},
      {"magic-menu", 800ms, true, false},
      {"clipboard-menu", 749ms, false, false},
      {"clipboard-menu", 750ms, true, true},
      {"downloads-menu", 900ms, true, true},
      {"ai-creator-menu", 300ms, false, false},
      {"ai-creator-menu", 800ms, true, false},
      {"tasks-menu", 0ms, true, true},
      {"mfa-menu", 0ms, true, true},
      {"input-modal", 0ms, true, true},
      {"main", 5000ms, false, false},
      {"speech-overlay", 5000ms, false, false},
      {"ghost-text-overlay", 5000ms, false, false},
      {"pomodoro-overlay", 5000ms, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label + " " + std::to_string(c.after_show.count()) + " ms after its show");
    show_focused(c.label);
    EXPECT_FALSE(keyboard::focused_own_windows().empty());
    magic_menu::record_menu_show_time(c.label);
    process_clock_->advance(c.after_show);

    windows_.clear_focus();  // the user clicked another application
    EXPECT_TRUE(keyboard::focused_own_windows().empty());
    EXPECT_EQ(visible(c.label), !c.hidden);
    EXPECT_EQ(side_->eviction().is_pending(c.label), c.close_pending);
    side_->eviction().cancel(c.label, "test");
    (void)windows_.hide(c.label);
  }
}

TEST_F(WindowSideTest, FocusLossWithinTheGraceLogsWhyTheMenuStays) {
  show_focused("magic-menu");
  magic_menu::record_menu_show_time("magic-menu");
  process_clock_->advance(300ms);
  ::testing::internal::CaptureStderr();
  windows_.clear_focus();
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("[DEBUG] [tavrelo_lib::window_state] Ignoring Focused(false) on 'magic-menu' within "
                        "grace period"),
            std::string::npos)
      << logged;
}

TEST_F(WindowSideTest, TheInputFormStaysWhileItsSessionIsPending) {
  host::WindowEvent lost("input-modal", host::WindowEventKind::focus_changed, false);
  const auto targets = [&](bool pending) {
    return WindowEventTargets{windows_, side_->eviction(), side_->safety(), [pending] { return pending; }};
  };
  show_focused("input-modal");
  ::testing::internal::CaptureStderr();
  on_window_event(targets(true), lost);
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(visible("input-modal"));
  EXPECT_NE(
      logged.find("[INFO] [tavrelo::input_variable] [INPUT MODAL] Ignoring focus loss while input session "
                  "is active"),
      std::string::npos)
      << logged;

  on_window_event(targets(false), lost);
  EXPECT_FALSE(visible("input-modal"));
}

TEST_F(WindowSideTest, TheFocusSetHoldsTheFocusedOwnWindowsButNeverTheFloatingIcon) {
  show_focused("floating-icon");
  EXPECT_TRUE(keyboard::focused_own_windows().empty());
  show_focused("floating-sidebar");
  EXPECT_FALSE(keyboard::focused_own_windows().empty());
  ASSERT_TRUE(windows_.hide("floating-sidebar").ok());
  EXPECT_TRUE(keyboard::focused_own_windows().empty());
}

TEST_F(WindowSideTest, ACloseRequestHidesExceptForTheWindowsThatCloseForGoodOrOnceTheProgramQuits) {
  struct Case {
    std::string label;
    bool quitting;
    bool stays;
    bool close_pending;
  };
  const Case cases[] = {
      {"clipboard-menu", false, true, true},
      {"main", false, true, false},
      {"input-modal", false, true, true},
      {"speech-overlay", false, true, false},
      {"ai-chatbot", false, false, false},
      {"floating-icon", false, false, false},
      {"floating-sidebar", false, false, false},
      {"inspect-picker", false, false, false},
      {"pomodoro-overlay", false, false, false},
      {"main", true, false, false},
      {"clipboard-menu", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label + (c.quitting ? " while quitting" : ""));
    is_quitting().store(c.quitting);
    show_focused(c.label);
    ASSERT_TRUE(windows_.close(c.label).ok());  // Alt+F4
    EXPECT_EQ(windows_.exists(c.label), c.stays);
    EXPECT_FALSE(visible(c.label));
    EXPECT_TRUE(keyboard::focused_own_windows().empty());
    EXPECT_EQ(side_->eviction().is_pending(c.label), c.close_pending);
    side_->eviction().cancel(c.label, "test");
    if (windows_.exists(c.label)) {
      ASSERT_TRUE(windows_.destroy(c.label).ok());
    }
  }
}

TEST_F(WindowSideTest, WithoutATrayToBringItBackClosingTheMainWindowMinimisesIt) {
  tray_reachable_ = false;
  show_focused("main");
  ASSERT_TRUE(windows_.close("main").ok());
  ASSERT_TRUE(windows_.exists("main"));
  EXPECT_TRUE(visible("main"));
  EXPECT_TRUE(windows_.state("main")->minimized);
  EXPECT_FALSE(side_->eviction().is_pending("main")) << "a minimised window stays built";

  // The menus come back through their shortcuts: they hide as ever.
  show_focused("clipboard-menu");
  ASSERT_TRUE(windows_.close("clipboard-menu").ok());
  EXPECT_FALSE(visible("clipboard-menu"));
  side_->eviction().cancel("clipboard-menu", "test");
}

TEST_F(WindowSideTest, ADestroyedWindowLeavesTheFocusSetAndItsPagesOldReportsBehind) {
  show_focused("main");
  const std::uint64_t before = side_->safety().current_generation("main");
  ASSERT_TRUE(windows_.destroy("main").ok());
  EXPECT_EQ(side_->safety().current_generation("main"), before + 1);
  EXPECT_TRUE(keyboard::focused_own_windows().empty());
  show_focused("tasks-menu");
  ASSERT_TRUE(windows_.destroy("tasks-menu").ok());
  EXPECT_EQ(side_->safety().current_generation("tasks-menu"), 0u);  // its page does not report
}

TEST_F(WindowSideTest, TheMainWindowIsBuiltAgainOnlyWhenMissing) {
  ASSERT_TRUE(side_->recreate_main_window().value_or(false));
  const auto main = windows_.state("main");
  ASSERT_TRUE(main);
  EXPECT_EQ(main->title, "Tavrelo — Smart Snippet Expander");
  EXPECT_EQ(main->options.inner_size, (host::LogicalSize{1000, 650}));
  EXPECT_EQ(main->options.min_inner_size, (host::LogicalSize{700, 500}));
  EXPECT_TRUE(main->visible && main->options.decorations && main->options.resizable);
  std::ifstream handle_file(temp_ / kPrimaryWindowFileName);
  std::string handle;
  handle_file >> handle;
  EXPECT_EQ(handle, std::to_string(0x4242));
  EXPECT_EQ(diagnostics("eviction"), std::vector<std::string>{"recreated main window after idle eviction"});

  Result<bool> again = side_->recreate_main_window();
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(*again);
  EXPECT_EQ(diagnostics("eviction").size(), 1u);
}

TEST_F(WindowSideTest, AfterItsEvictionTheMainWindowComesBackWithTheTitleSizeAndPlaceItHad) {
  host::WindowOptions options;
  options.label = "main";
  options.url = "/?window=main";
  options.title = "Tavrelo";
  options.inner_size = {1200, 800};
  options.center = true;
  options.visible = false;
  ASSERT_TRUE(windows_.create(options).ok());
  ASSERT_TRUE(windows_.show("main").ok());
  ASSERT_TRUE(windows_.set_title("main", "Tavrelo — Work").ok());
  ASSERT_TRUE(windows_.set_size("main", host::PhysicalSize{900, 640}).ok());
  ASSERT_TRUE(windows_.set_position("main", host::PhysicalPosition{120, 80}).ok());
  ASSERT_TRUE(windows_.hide("main").ok());
  ASSERT_TRUE(windows_.destroy("main").ok());

  ASSERT_TRUE(side_->recreate_main_window().value_or(false));
  const auto main = windows_.state("main");
  ASSERT_TRUE(main);
  EXPECT_EQ(main->title, "Tavrelo — Work");
  EXPECT_EQ(main->inner_size, (host::PhysicalSize{900, 640}));
  EXPECT_EQ(main->outer_position, (host::PhysicalPosition{120, 80}));
  EXPECT_EQ(main->options.url, "/?window=main") << "the same page as before";
  EXPECT_TRUE(main->visible);
}

// --- the permission warm-up's services

TEST_F(WindowSideTest, TheWarmUpShowsAndHidesMenusThroughTheSharedPathsAndAnnouncesToEveryPage) {
  auto services = host_warmup_services(main_, windows_, events_, side_->overlays());
  services->show_main_window();  // no main window: nothing to show
  host::WindowOptions main;
  main.label = "main";
  main.visible = false;
  ASSERT_TRUE(windows_.create(main).ok());
  services->show_main_window();
  EXPECT_TRUE(visible("main"));
  EXPECT_EQ(windows_.focused_label(), "main");

  EXPECT_TRUE(services->show_overlay(PopupWindowKind::clipboard_menu));
  EXPECT_TRUE(visible("clipboard-menu"));
  ASSERT_TRUE(services->hide_window("clipboard-menu").ok());
  EXPECT_FALSE(visible("clipboard-menu"));
  EXPECT_TRUE(side_->eviction().is_pending("clipboard-menu")) << "closed for idleness like any hidden menu";
  EXPECT_TRUE(services->hide_window("ai-creator-menu").ok()) << "a menu never built has nothing to hide";

  auto stream = events_.subscribe("main");
  ASSERT_TRUE(services->emit_to_all("magic-menu-permission-warmup-started", Json{{"version", "1"}}).ok());
  EXPECT_EQ(drain(*stream),
            (std::vector<host::PageEvent>{{"magic-menu-permission-warmup-started", Json{{"version", "1"}}}}));
}

// --- menu shortcuts

class MenuShortcutTest : public WindowSideTest {
 protected:
  void register_from(std::map<std::string, std::string, std::less<>> preferences) {
    set_preferences(std::move(preferences));
    (void)side_->register_global_shortcuts();
  }
};

TEST_F(MenuShortcutTest, APressShowsTheMenuAndTheNextHidesItWhileTheReleaseDoesNothing) {
  register_from({});
  side_->prewarm_startup_menu_windows();
  const auto notepad = platform_->sim()->create_app({.exe_name = "notepad.exe"});

  ASSERT_TRUE(press("Ctrl+["));
  EXPECT_TRUE(visible("magic-menu"));
  EXPECT_EQ(windows_.focused_label(), "magic-menu");
  EXPECT_EQ(services::previous_foreground_window(), notepad.window);

  const std::size_t lines = diagnostics("overlay").size();
  ASSERT_TRUE(shortcuts_.release(host::parse_shortcut("Ctrl+[").value()));
  EXPECT_EQ(main_.run_pending(), 0u);
  EXPECT_EQ(diagnostics("overlay").size(), lines);

  ASSERT_TRUE(press("Ctrl+["));
  EXPECT_FALSE(visible("magic-menu"));
  EXPECT_TRUE(keyboard::focused_own_windows().empty());
  const auto overlay = diagnostics("overlay");
  EXPECT_EQ(
      std::vector<std::string>(overlay.end() - 3, overlay.end()),
      (std::vector<std::string>{"dispatch toggle requested for magic-menu",
                                "existing window magic-menu visible=true", "hidden by toggle magic-menu"}));
  EXPECT_EQ(diagnostics("shortcut").back(), "magic menu shortcut pressed");
}

TEST_F(MenuShortcutTest, AVisibleMenuThatLostTheFocusIsHiddenNotBroughtBack) {
  register_from({});
  ASSERT_TRUE(press("Ctrl+]"));
  ASSERT_TRUE(visible("clipboard-menu"));
  magic_menu::record_menu_show_time("clipboard-menu");  // within the grace a focus loss keeps it
  windows_.clear_focus();
  ASSERT_TRUE(visible("clipboard-menu"));
  ASSERT_TRUE(press("Ctrl+]"));
  EXPECT_FALSE(visible("clipboard-menu"));
  EXPECT_TRUE(side_->eviction().is_pending("clipboard-menu"));
}

TEST_F(MenuShortcutTest, TheClipboardSearchShortcutSendsItsEventOnlyWhenItShowsTheMenu) {
  register_from({{"clipboard_search_hotkey", " Ctrl+Shift+F "}});
  auto stream = events_.subscribe("clipboard-menu");

  ASSERT_TRUE(press("Ctrl+Shift+F"));
  EXPECT_TRUE(visible("clipboard-menu"));
  EXPECT_EQ(drain(*stream), (std::vector<host::PageEvent>{{"search-mode-activated", Json(nullptr)}}));

  ASSERT_TRUE(press("Ctrl+Shift+F"));
  EXPECT_FALSE(visible("clipboard-menu"));
  EXPECT_TRUE(drain(*stream).empty());
}

TEST(NormalizeShortcutModifiers, ReadsCommandOrControlAsCtrlAndRefusesBlankOrUnparsableTexts) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"  CommandOrControl+Shift+K  ", "Ctrl+Shift+K"},
      {"CmdOrCtrl+Alt+R", "Ctrl+Alt+R"},
      {"Alt+D", "Alt+D"},
      {"   ", std::nullopt},
      {"", std::nullopt},
      {"Ctrl+Shift+Nope", std::nullopt},
      {"Ctrl+", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    const std::optional<host::Shortcut> shortcut = normalize_shortcut_modifiers(text);
    ASSERT_EQ(shortcut.has_value(), expected.has_value());
    if (shortcut) {
      EXPECT_EQ(*shortcut, host::parse_shortcut(*expected).value());
    }
  }
}

}  // namespace
}  // namespace tavrelo::setup
