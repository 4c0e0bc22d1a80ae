#include "setup/window_side.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clipboard/virtual_time_clock.h"
#include "keyboard/own_windows.h"
#include "platform/sim/sim_desktop.h"
#include "services/foreground/previous_foreground.h"
#include "services/magic_menu/diagnostics.h"
#include "services/magic_menu/menu_show_times.h"
#include "setup/warmup_services.h"
#include "setup/window_events.h"
#include "support/sim_platform.h"
#include "support/temp_dir.h"
#include "utils/quitting.h"

namespace tavrelo::setup {
namespace {

using namespace std::chrono_literals;
using magic_menu::PopupWindowKind;

// The window side on the headless registry over a simulated desktop. Show times are stamped from
// a manual process clock; the show path's waits take no real time; idle-close timers run on a
// manual clock that the tests never move, so a scheduled close stays pending. Diagnostics go to a
// fresh folder.
class WindowSideTest : public ::testing::Test {
 protected:
  WindowSideTest() {
    reset_shared_state();
    set_process_clock(process_clock_);
    magic_menu::set_diagnostics_folder(temp_.path());
    side_ = std::make_unique<WindowSide>(
        WindowSideParts{windows_, events_, main_, shortcuts_, *platform_, runtime_, waits_, sessions_,
                        [](std::string_view) { return std::uint64_t{0x4242}; }, temp_.path()});
  }

  ~WindowSideTest() override {
    side_.reset();
    magic_menu::set_diagnostics_folder(std::nullopt);
    set_process_clock(previous_process_clock_);
    is_quitting().store(false);
    reset_shared_state();
  }

  static void reset_shared_state() {
    services::clear_previous_foreground();
    keyboard::focused_own_windows().clear_if_not_empty();
  }

  // Builds the window when missing (a pop-up as the registry builds it), shows and focuses it.
  void show_focused(const std::string& label) {
    if (auto kind = magic_menu::popup_kind_for_label(label)) {
      ASSERT_TRUE(magic_menu::get_or_create_popup_window(windows_, *kind).ok());
    } else if (!windows_.exists(label)) {
      host::WindowOptions options;
      options.label = label;
      options.visible = false;
      ASSERT_TRUE(windows_.create(options).ok());
    }
    ASSERT_TRUE(windows_.show(label).ok());
    ASSERT_TRUE(windows_.set_focus(label).ok());
  }

  // The events queued for the stream now.
  static std::vector<host::PageEvent> drain(host::EventSubscription& stream) {
    RealClock clock;
    std::vector<host::PageEvent> events;
    while (auto event = stream.next(clock, Clock::Duration::zero())) events.push_back(std::move(*event));
    return events;
  }

  bool visible(const std::string& label) const { return windows_.is_visible(label).value_or(false); }

  // The messages of the diagnostic lines of `category` written so far, oldest first.
  std::vector<std::string> diagnostics(std::string_view category) const {
    const std::string marker = "] [" + std::string(category) + "] ";
    std::vector<std::string> messages;
    std::ifstream file(temp_ / magic_menu::kDiagnosticsFileName);
    for (std::string line; std::getline(file, line);) {
      const std::size_t at = line.find(marker);
      if (at != std::string::npos) messages.push_back(line.substr(at + marker.size()));
    }
    return messages;
  }

  tavrelo::testing::TempDir temp_;
  std::shared_ptr<ManualClock> process_clock_ = std::make_shared<ManualClock>();
  std::shared_ptr<Clock> previous_process_clock_ = process_clock_handle();
  std::shared_ptr<ManualClock> timers_ = std::make_shared<ManualClock>();
  std::shared_ptr<tavrelo::testing::VirtualTimeClock> waits_ =
      std::make_shared<tavrelo::testing::VirtualTimeClock>();
  std::unique_ptr<platform::Platform> platform_ =
      tavrelo::testing::make_sim_platform(temp_, std::make_shared<RealClock>());
  host::WindowRegistry windows_;
  host::EventHub events_;
  host::MainThread main_;
  host::GlobalShortcuts shortcuts_;
  runtime::Runtime runtime_{1, 1, timers_};
  variable::InputSessionStore sessions_{{}, timers_};
  std::unique_ptr<WindowSide> side_;
};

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
    if (windows_.exists(c.label)) ASSERT_TRUE(windows_.destroy(c.label).ok());
  }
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
    side_->menu_shortcuts().register_menu_shortcuts(
        [preferences = std::move(preferences)](std::string_view key) -> std::optional<std::string> {
          auto found = preferences.find(key);
          if (found == preferences.end()) return std::nullopt;
          return found->second;
        });
  }

  // The user presses (and releases) the chord; the main thread then serves the toggle.
  bool press(std::string_view chord) {
    const host::Shortcut shortcut = host::parse_shortcut(chord).value();
    const bool delivered = shortcuts_.press(shortcut);
    shortcuts_.release(shortcut);
    main_.run_pending();
    return delivered;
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

TEST_F(MenuShortcutTest, RegistrationReadsThePreferencesWithTheirDefaultsAndLeavesOutWhatFails) {
  shortcuts_.set_taken_elsewhere(host::parse_shortcut("Alt+D").value(), true);
  register_from({{"shortcut_magic_menu", "Ctrl+Shift+K"},
                 {"shortcut_mfa_menu", "Ctrl+Nope"},
                 {"clipboard_search_hotkey", "   "}});
  std::vector<std::string> registered;
  for (const host::Shortcut& shortcut : shortcuts_.registered()) registered.push_back(shortcut.text());
  std::sort(registered.begin(), registered.end());
  EXPECT_EQ(registered,
            (std::vector<std::string>{"Ctrl+Shift+D", "Ctrl+Shift+K", "Ctrl+Shift+Space", "Ctrl+]"}));
  const auto lines = diagnostics("shortcut");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "setup starting shortcuts registration");
  EXPECT_EQ(lines[1].rfind("failed to parse mfa menu shortcut 'Ctrl+Nope': ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("failed to register tasks menu shortcut 'Alt+D': ", 0), 0u) << lines[2];

  // Registering again replaces the earlier set.
  register_from({});
  EXPECT_EQ(shortcuts_.registered().size(), 5u);
  EXPECT_TRUE(shortcuts_.is_registered(host::parse_shortcut("Ctrl+[").value()));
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
    if (shortcut) EXPECT_EQ(*shortcut, host::parse_shortcut(*expected).value());
  }
}

}  // namespace
}  // namespace tavrelo::setup
