#include "popups/overlay_windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "desktop/foreground/foreground_queries.h"
#include "keyboard/own_windows.h"
#include "popups/menu_show_times.h"
#include "popups/support/window_fixture.h"

namespace tavrelo::magic_menu {
namespace {

using namespace std::chrono_literals;
using Waits = std::vector<Clock::Duration>;

class OverlayWindowsTest : public tests::WindowFixture {};

TEST_F(OverlayWindowsTest, AReusedMenuIsCentredShownAndFocusedWithoutWaiting) {
  const auto notepad = start_app("notepad.exe");
  ASSERT_TRUE(get_or_create_popup_window(windows_, PopupWindowKind::magic_menu).ok());
  ASSERT_TRUE(windows_.set_position("magic-menu", host::PhysicalPosition{0, 0}).ok());
  process_clock_->set_wall_time(Clock::WallTime{1'767'225'600'123ms});

  auto shown = overlays_.show_overlay_window(PopupWindowKind::magic_menu);
  ASSERT_TRUE(shown.ok()) << shown.error_text();
  EXPECT_EQ(shown->label, "magic-menu");
  EXPECT_FALSE(shown->created);
  EXPECT_TRUE(shown->focused);
  EXPECT_TRUE(shown->visible);
  EXPECT_EQ(waits_->waits(), Waits{});
  EXPECT_EQ(windows_.focused_label(), "magic-menu");
  EXPECT_EQ(*windows_.outer_position("magic-menu"), (host::PhysicalPosition{660, 310}));
  EXPECT_EQ(menu_last_shown_ms("magic-menu"), 1'767'225'600'123);
  EXPECT_EQ(overlays_.previous_foreground(), notepad.window);
  EXPECT_EQ(overlay_diagnostics(),
            (std::vector<std::string>{
                "creating window magic-menu",
                "preparing to show magic-menu",
                "resolved existing window magic-menu",
                "show complete label=magic-menu created=false focused=true visible=true",
            }));
}

TEST_F(OverlayWindowsTest, AWindowBuiltByTheShowSettlesFiftyMillisecondsBeforeItIsPlacedAndShown) {
  std::optional<host::WindowState> while_settling;
  waits_->set_on_wait([&](Clock::Duration) { while_settling = windows_.state("tasks-menu"); });

  auto shown = overlays_.show_overlay_window(PopupWindowKind::tasks_menu);
  ASSERT_TRUE(shown.ok()) << shown.error_text();
  EXPECT_TRUE(shown->created);
  EXPECT_EQ(waits_->waits(), Waits{50ms});
  ASSERT_TRUE(while_settling);
  EXPECT_FALSE(while_settling->visible);
  EXPECT_NE(while_settling->outer_position, (host::PhysicalPosition{660, 310}));
  EXPECT_EQ(*windows_.outer_position("tasks-menu"), (host::PhysicalPosition{660, 310}));
  EXPECT_EQ(overlay_diagnostics(),
            (std::vector<std::string>{
                "preparing to show tasks-menu",
                "creating window tasks-menu",
                "show complete label=tasks-menu created=true focused=true visible=true",
            }));
}

TEST_F(OverlayWindowsTest, EachPopupIsPlacedByItsLabelAndTheGhostTextNeverTakesTheFocus) {
  struct Row {
    PopupWindowKind kind;
    host::PhysicalPosition position;
    bool focused;
  };
  const Row rows[] = {
      {PopupWindowKind::ghost_text_overlay, {1416, 992}, false},
      {PopupWindowKind::speech_overlay, {700, 704}, true},
      {PopupWindowKind::clipboard_menu, {660, 310}, true},
  };
  for (const Row& row : rows) {
    const std::string label(window_spec(row.kind).label);
    SCOPED_TRACE(label);
    auto shown = overlays_.show_overlay_window(row.kind);
    ASSERT_TRUE(shown.ok()) << shown.error_text();
    EXPECT_EQ(shown->focused, row.focused);
    EXPECT_TRUE(shown->visible);
    EXPECT_EQ(*windows_.outer_position(label), row.position);
    EXPECT_EQ(windows_.focused_label() == label, row.focused);
    EXPECT_EQ(overlay_diagnostics().back(), "show complete label=" + label + " created=true focused=" +
                                                (row.focused ? "true" : "false") + " visible=true");
  }
}

TEST_F(OverlayWindowsTest, AFocusFailureIsLoggedAndTheWindowStaysShown) {
  ASSERT_TRUE(get_or_create_popup_window(windows_, PopupWindowKind::magic_menu).ok());
  ASSERT_TRUE(windows_.minimize("magic-menu").ok());
  auto shown = overlays_.show_overlay_window(PopupWindowKind::magic_menu);
  ASSERT_TRUE(shown.ok()) << shown.error_text();
  EXPECT_FALSE(shown->focused);
  EXPECT_TRUE(shown->visible);
  const auto lines = overlay_diagnostics();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2],
            "focus failed for magic-menu: Cannot focus window magic-menu: it is not shown");
  EXPECT_EQ(lines.back(), "show complete label=magic-menu created=false focused=false visible=true");
}

TEST_F(OverlayWindowsTest, OnlyAnotherProcessesWindowIsRememberedAndTheForegroundQueriesSeeIt) {
  overlays_.remember_previous_foreground();  // nothing in front yet
  EXPECT_EQ(overlays_.previous_foreground(), 0u);

  const auto notepad = start_app("notepad.exe");
  ASSERT_TRUE(overlays_.show_overlay_window(PopupWindowKind::magic_menu).ok());
  start_app("tavrelo.exe", /*own_process=*/true);  // one of the program's windows in front
  ASSERT_TRUE(overlays_.show_overlay_window(PopupWindowKind::clipboard_menu).ok());
  EXPECT_EQ(overlays_.previous_foreground(), notepad.window);
  EXPECT_EQ(services::previous_foreground_window(), notepad.window);
  EXPECT_EQ(services::foreground_app_name(platform_->windows()), "notepad.exe");

  const auto word = start_app("winword.exe");
  ASSERT_TRUE(overlays_.show_overlay_window(PopupWindowKind::magic_menu).ok());
  EXPECT_EQ(overlays_.previous_foreground(), word.window);
}

TEST_F(OverlayWindowsTest, HidingForgetsTheFocusAndSchedulesTheIdleCloseWhichAShowCancels) {
  ASSERT_TRUE(overlays_.show_overlay_window(PopupWindowKind::input_modal).ok());
  keyboard::focused_own_windows().gained("input-modal");

  ASSERT_TRUE(overlays_.hide_overlay_window("input-modal").ok());
  EXPECT_FALSE(windows_.is_visible("input-modal").value());
  EXPECT_TRUE(keyboard::focused_own_windows().empty());
  EXPECT_TRUE(eviction_.is_pending("input-modal"));

  ASSERT_TRUE(overlays_.show_overlay_window(PopupWindowKind::input_modal).ok());
  EXPECT_FALSE(eviction_.is_pending("input-modal"));
}

TEST_F(OverlayWindowsTest, HidingAMissingWindowSucceedsWithoutALineOrAnIdleClose) {
  EXPECT_TRUE(overlays_.hide_overlay_window("input-modal").ok());
  EXPECT_TRUE(overlays_.hide_overlay_window("tasks-menu").ok());
  EXPECT_FALSE(eviction_.is_pending("input-modal"));
  EXPECT_EQ(overlay_diagnostics(), std::vector<std::string>{});
}

TEST_F(OverlayWindowsTest, OnlyTheFourForgivingMenusHaveAShowTime) {
  process_clock_->set_wall_time(Clock::WallTime{1'800'000'000'000ms});
  for (std::string_view label : {"magic-menu", "clipboard-menu", "ai-creator-menu", "downloads-menu"}) {
    record_menu_show_time(label);
    EXPECT_EQ(menu_last_shown_ms(label), 1'800'000'000'000) << label;
  }
  for (std::string_view label : {"tasks-menu", "mfa-menu", "input-modal", "speech-overlay", "main"}) {
    record_menu_show_time(label);
    EXPECT_EQ(menu_last_shown_ms(label), 0) << label;
  }
  process_clock_->set_wall_time(Clock::WallTime{-5ms});
  EXPECT_EQ(now_unix_ms(), 0);
}

struct FocusReturnCase {
  std::string name;
  bool remembered;
  bool other_in_front;  // another application took the front after the show
  int refusals;         // foreground requests the system turns down
  bool taken_while_settling;
  Waits waits;
  FocusReturn verdict;
  const char* loss = nullptr;  // the diagnostic line of a lost return
};

class FocusReturnTest : public tests::WindowFixture, public ::testing::WithParamInterface<FocusReturnCase> {};

TEST_P(FocusReturnTest, ReturnsTheFocusAndTellsWhetherTheTargetIsInFront) {
  const FocusReturnCase& row = GetParam();
  const auto notepad = start_app("notepad.exe");
  if (row.remembered) overlays_.remember_previous_foreground();
  const auto other = start_app("other.exe");
  if (!row.other_in_front) desktop_->focus(notepad.window);
  desktop_->refuse_foreground(row.refusals);
  if (row.taken_while_settling)
    waits_->set_on_wait([&](Clock::Duration wait) {
      if (wait == kFocusReturnSettleTime) desktop_->focus(other.window);
    });

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(overlays_.restore_previous_foreground(), row.verdict);
  const std::string logged = ::testing::internal::GetCapturedStderr();
  if (row.loss) {
    EXPECT_NE(logged.find(row.loss), std::string::npos) << logged;
  } else {
    EXPECT_EQ(logged.find("focus return lost"), std::string::npos) << logged;
  }
  EXPECT_EQ(waits_->waits(), row.waits);
  EXPECT_EQ(overlays_.previous_foreground(), 0u);
  if (row.verdict == FocusReturn::returned) {
    EXPECT_EQ(platform_->windows().foreground_window(), notepad.window);
  }
}

Waits retries(int count) {
  Waits waits(count, kFocusReturnRetryWait);
  waits.push_back(kFocusReturnSettleTime);
  return waits;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusReturnTest,
    ::testing::Values(
        FocusReturnCase{"NothingRemembered", false, true, 0, false, {}, FocusReturn::no_target},
        FocusReturnCase{"AlreadyInFront", true, false, 0, false, retries(0), FocusReturn::returned},
        FocusReturnCase{"BroughtBackAtOnce", true, true, 0, false, retries(1), FocusReturn::returned},
        FocusReturnCase{"RefusedTwice", true, true, 2, false, retries(3), FocusReturn::returned},
        FocusReturnCase{"RefusedThroughout", true, true, 10, false, retries(10), FocusReturn::lost,
                        "focus return lost: the window never came in front (in front now: another)"},
        FocusReturnCase{
            "TakenAwayWhileSettling", true, true, 0, true, retries(1), FocusReturn::lost,
            "focus return lost: the window was in front, then lost the focus (in front now: another)"}),
    [](const ::testing::TestParamInfo<FocusReturnCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavrelo::magic_menu
