#include "popups/popup_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "popups/speech_overlay_window.h"
#include "popups/support/window_fixture.h"

namespace tavrelo::magic_menu {
namespace {

using tests::WindowFixture;

host::Monitor monitor_at(host::PhysicalPosition origin, host::PhysicalSize size, double scale) {
  host::Monitor monitor;
  monitor.name = "test";
  monitor.bounds = {origin, size};
  monitor.work_area = {origin, {size.width, size.height - 40}};
  monitor.scale_factor = scale;
  return monitor;
}

TEST(PopupWindowSpecs, EveryKindHasItsLabelTitleAndSizeAndIsBuiltHiddenInThePopupStyle) {
  struct Row {
    std::string_view label;
    std::string_view title;
    host::LogicalSize size;
  };
  const Row rows[] = {
      {"magic-menu", "Tavrelo Magic Menu", {600, 420}},
      {"clipboard-menu", "Tavrelo Clipboard Menu", {600, 420}},
      {"ai-creator-menu", "AI Snippet Creator", {600, 420}},
      {"input-modal", "Tavrelo Input", {600, 420}},
      {"downloads-menu", "Tavrelo Downloads", {600, 420}},
      {"mfa-menu", "Tavrelo MFA", {600, 420}},
      {"tasks-menu", "Tavrelo Tasks", {600, 420}},
      {"speech-overlay", "Tavrelo Dictation", {520, 320}},
      {"ghost-text-overlay", "Tavrelo Ghost Text", {480, 64}},
  };
  ASSERT_EQ(std::size(rows), kPopupWindowKinds.size());
  for (std::size_t i = 0; i < kPopupWindowKinds.size(); ++i) {
    const PopupWindowKind kind = kPopupWindowKinds[i];
    SCOPED_TRACE(std::string(rows[i].label));
    EXPECT_EQ(static_cast<std::size_t>(kind), i);
    const host::WindowOptions options = popup_window_options(kind);
    EXPECT_EQ(options.label, rows[i].label);
    EXPECT_EQ(options.title, rows[i].title);
    EXPECT_EQ(options.url, "/?window=" + std::string(rows[i].label));
    EXPECT_EQ(options.inner_size, rows[i].size);
    EXPECT_FALSE(options.visible || options.decorations || options.resizable || options.shadow);
    EXPECT_TRUE(options.transparent && options.always_on_top && options.skip_taskbar);
    EXPECT_EQ(popup_kind_for_label(rows[i].label), kind);
  }
  for (std::string_view other : {"main", "ai-chatbot", "floating-icon", "Magic-Menu", "magic-menu ", ""})
    EXPECT_FALSE(popup_kind_for_label(other)) << other;
}

class PopupRegistryTest : public WindowFixture {};

TEST_F(PopupRegistryTest, ASecondRequestReturnsTheWindowTheFirstBuilt) {
  auto first = get_or_create_popup_window(windows_, PopupWindowKind::clipboard_menu);
  auto second = get_or_create_popup_window(windows_, PopupWindowKind::clipboard_menu);
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_TRUE(*first);
  EXPECT_FALSE(*second);
  EXPECT_EQ(windows_.labels(), std::vector<std::string>{"clipboard-menu"});
  const auto state = windows_.state("clipboard-menu");
  EXPECT_FALSE(state->visible);
  EXPECT_EQ(state->inner_size, (host::PhysicalSize{600, 420}));
  EXPECT_EQ(overlay_diagnostics(), (std::vector<std::string>{"creating window clipboard-menu",
                                                             "resolved existing window clipboard-menu"}));
}

// Look-up and build are not one step: whoever loses the race to build finds the winner's window.
TEST_F(PopupRegistryTest, ConcurrentRequestsAllGetTheOneWindow) {
  constexpr int kCallers = 8;
  for (int round = 0; round < 20; ++round) {
    std::vector<Result<bool>> answers(kCallers, Error("not run"));
    std::latch start(kCallers);
    std::vector<std::thread> callers;
    for (int i = 0; i < kCallers; ++i)
      callers.emplace_back([&, i] {
        start.arrive_and_wait();
        answers[i] = get_or_create_popup_window(windows_, PopupWindowKind::magic_menu);
      });
    for (auto& caller : callers) caller.join();
    int built = 0;
    for (const auto& answer : answers) {
      ASSERT_TRUE(answer.ok()) << "round " << round << ": " << answer.error_text();
      built += *answer ? 1 : 0;
    }
    EXPECT_EQ(built, 1) << "round " << round;
    ASSERT_TRUE(windows_.destroy("magic-menu").ok());
  }
}

struct PlacementCase {
  std::string name;
  std::vector<host::Monitor> monitors;  // the first is the primary, where windows are built
  PopupWindowKind kind;
  std::optional<host::PhysicalPosition> moved_to;  // before placing
  host::PhysicalPosition expected;
};

class PlacementTest : public WindowFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, PlacesTheWindowOnItsMonitor) {
  const PlacementCase& row = GetParam();
  windows_.set_monitors(row.monitors);
  ASSERT_TRUE(get_or_create_popup_window(windows_, row.kind).ok());
  const std::string label(window_spec(row.kind).label);
  if (row.moved_to) {
    ASSERT_TRUE(windows_.set_position(label, *row.moved_to).ok());
  }
  ASSERT_TRUE(place_popup_window(windows_, label).ok());
  EXPECT_EQ(*windows_.outer_position(label), row.expected);
}

const host::Monitor kFullHd = monitor_at({0, 0}, {1920, 1080}, 1.0);

INSTANTIATE_TEST_SUITE_P(
    Placements, PlacementTest,
    ::testing::Values(
        PlacementCase{"SpeechBottomCentre", {kFullHd}, PopupWindowKind::speech_overlay, {}, {700, 704}},
        // 780 × 480 physical, margin 84.
        PlacementCase{"SpeechAtScaleOneAndAHalf",
                      {monitor_at({0, 0}, {2880, 1620}, 1.5)},
                      PopupWindowKind::speech_overlay,
                      {},
                      {1050, 1056}},
        PlacementCase{
            "GhostTextBottomRight", {kFullHd}, PopupWindowKind::ghost_text_overlay, {}, {1416, 992}},
        PlacementCase{"SpeechOnAMonitorLeftOfThePrimary",
                      {kFullHd, monitor_at({-1920, 0}, {1920, 1080}, 1.0)},
                      PopupWindowKind::speech_overlay,
                      host::PhysicalPosition{-1800, 100},
                      {-1220, 704}},
        PlacementCase{"SpeechLargerThanItsMonitor",
                      {monitor_at({100, 50}, {400, 300}, 1.0)},
                      PopupWindowKind::speech_overlay,
                      {},
                      {100, 50}},
        PlacementCase{"GhostTextLargerThanItsMonitor",
                      {monitor_at({100, 50}, {400, 60}, 1.0)},
                      PopupWindowKind::ghost_text_overlay,
                      {},
                      {100, 50}},
        // Off every screen: centred in the primary's work area (1920 × 1040) instead.
        PlacementCase{"SpeechOnNoMonitor",
                      {kFullHd},
                      PopupWindowKind::speech_overlay,
                      host::PhysicalPosition{5000, 5000},
                      {700, 360}},
        PlacementCase{"GhostTextOnNoMonitor",
                      {kFullHd},
                      PopupWindowKind::ghost_text_overlay,
                      host::PhysicalPosition{5000, 5000},
                      {720, 488}},
        PlacementCase{"MenusAreCentred", {kFullHd}, PopupWindowKind::mfa_menu, {}, {660, 310}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

class SpeechOverlayTest : public WindowFixture {
 protected:
  std::optional<host::WindowState> overlay() const { return windows_.state("speech-overlay"); }
};

TEST_F(SpeechOverlayTest, AsAStripItIsResizedAndMovedWithoutBeingShown) {
  ASSERT_TRUE(get_or_create_popup_window(windows_, PopupWindowKind::speech_overlay).ok());
  ASSERT_TRUE(windows_.set_size("speech-overlay", host::LogicalSize{780, 520}).ok());
  ASSERT_TRUE(show_speech_overlay_window(windows_, false).ok());
  EXPECT_EQ(overlay()->inner_size, (host::PhysicalSize{520, 320}));
  EXPECT_EQ(overlay()->outer_position, (host::PhysicalPosition{700, 704}));
  EXPECT_FALSE(overlay()->visible);
  EXPECT_FALSE(windows_.focused_label());
}

TEST_F(SpeechOverlayTest, AsAPopupItIsEnlargedShownFocusedAndCentred) {
  open_speech_overlay_popup(windows_);  // builds the missing overlay
  EXPECT_EQ(overlay()->inner_size, (host::PhysicalSize{780, 520}));
  EXPECT_EQ(overlay()->outer_position, (host::PhysicalPosition{570, 260}));
  EXPECT_TRUE(overlay()->visible);
  EXPECT_EQ(windows_.focused_label(), "speech-overlay");

  ASSERT_TRUE(show_speech_overlay_window(windows_, false).ok());
  EXPECT_EQ(overlay()->inner_size, (host::PhysicalSize{520, 320}));
}

}  // namespace
}  // namespace tavrelo::magic_menu
