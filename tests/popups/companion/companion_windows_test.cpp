#include "popups/companion_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tavrelo::magic_menu {
namespace {

using host::Monitor;
using host::PhysicalPosition;
using host::PhysicalSize;

class CompanionWindowsTest : public ::testing::Test {
 protected:
  CompanionWindows companion() {
    return CompanionWindows(windows_, {[this] { return enabled_; },
                                       [this](std::string_view event, const Json&) { events_.emplace_back(event); }});
  }

  void build_main_window() {
    host::WindowOptions main;
    main.label = "main";
    main.url = "/";
    ASSERT_TRUE(windows_.create(main).ok());
    ASSERT_TRUE(windows_.set_focus("main").ok());
  }

  host::WindowRegistry windows_;
  bool enabled_ = true;
  std::vector<std::string> events_;
};

struct Placement {
  CompanionWindowKind kind;
  const char* label;
  PhysicalPosition position;
  PhysicalSize size;
  bool focused;
};

TEST_F(CompanionWindowsTest, EachWindowIsBuiltPlacedShownAndAnnounced) {
  build_main_window();
  // The default desktop: one 1920 x 1080 screen at scale 1.
  const Placement rows[] = {
      {CompanionWindowKind::floating_icon, "floating-icon", {1660, 508}, {260, 64}, false},
      {CompanionWindowKind::floating_sidebar, "floating-sidebar", {1560, 230}, {360, 620}, true},
      {CompanionWindowKind::ai_chatbot, "ai-chatbot", {735, 240}, {450, 600}, true},
  };
  for (const Placement& row : rows) {
    SCOPED_TRACE(row.label);
    ASSERT_TRUE(companion().show(row.kind).ok());
    auto state = windows_.state(row.label);
    ASSERT_TRUE(state.has_value());
    EXPECT_TRUE(state->visible);
    EXPECT_EQ(state->focused, row.focused);
    EXPECT_EQ(state->outer_position, row.position);
    EXPECT_EQ(state->inner_size, row.size);
    EXPECT_EQ(state->options.url, std::string("/?window=") + row.label);
    EXPECT_TRUE(state->options.always_on_top);
    EXPECT_TRUE(state->options.skip_taskbar);
    EXPECT_FALSE(state->options.decorations);
    EXPECT_EQ(events_.back(), std::string("tavrelo:window-shown-") + row.label);
  }
  // The icon never took the keyboard from the window that had it before the sidebar.
  EXPECT_EQ(windows_.focused_label(), "ai-chatbot");
}

TEST_F(CompanionWindowsTest, TheIconGoesToTheRightEdgeOfAScaledPrimaryScreen) {
  Monitor left{"left", {{-1920, 0}, {1920, 1080}}, {{-1920, 0}, {1920, 1040}}, 1.0};
  Monitor primary{"primary", {{0, 0}, {2880, 1620}}, {{0, 0}, {2880, 1560}}, 1.5};
  windows_.set_monitors({primary, left});
  ASSERT_TRUE(companion().show(CompanionWindowKind::floating_icon).ok());
  auto state = windows_.state("floating-icon");
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->inner_size, (PhysicalSize{390, 96}));
  EXPECT_EQ(state->outer_position, (PhysicalPosition{2490, 762}));
  EXPECT_FALSE(state->focused);
}

TEST_F(CompanionWindowsTest, ACentredWindowNeverStartsAboveOrLeftOfASmallScreen) {
  windows_.set_monitors({Monitor{"small", {{0, 0}, {400, 300}}, {{0, 0}, {400, 300}}, 1.0}});
  ASSERT_TRUE(companion().show(CompanionWindowKind::ai_chatbot).ok());
  ASSERT_TRUE(companion().show(CompanionWindowKind::floating_sidebar).ok());
  EXPECT_EQ(windows_.state("ai-chatbot")->outer_position, (PhysicalPosition{0, 0}));
  EXPECT_EQ(windows_.state("floating-sidebar")->outer_position, (PhysicalPosition{40, 0}));
}

TEST_F(CompanionWindowsTest, WithTheCompanionOffEveryShowClosesTheWindowAndFails) {
  ASSERT_TRUE(companion().show(CompanionWindowKind::floating_sidebar).ok());
  events_.clear();
  enabled_ = false;
  for (CompanionWindowKind kind : {CompanionWindowKind::floating_icon, CompanionWindowKind::floating_sidebar,
                                   CompanionWindowKind::ai_chatbot}) {
    Status shown = companion().show(kind);
    ASSERT_FALSE(shown.ok());
    EXPECT_EQ(shown.error_text(), "AI Companion is not enabled");
  }
  EXPECT_TRUE(windows_.labels().empty());
  EXPECT_TRUE(events_.empty());
}

TEST_F(CompanionWindowsTest, ClosingAMissingWindowSucceedsAndAShownOneIsGone) {
  ASSERT_TRUE(companion().close(CompanionWindowKind::ai_chatbot).ok());
  ASSERT_TRUE(companion().show(CompanionWindowKind::ai_chatbot).ok());
  ASSERT_TRUE(companion().close(CompanionWindowKind::ai_chatbot).ok());
  EXPECT_FALSE(windows_.exists("ai-chatbot"));
}

TEST_F(CompanionWindowsTest, TheIconMovesOnlyUpAndDownAndNeverAboveTheScreen) {
  ASSERT_TRUE(companion().show(CompanionWindowKind::floating_icon).ok());
  const struct {
    double y;
    PhysicalPosition expected;
  } rows[] = {{120, {1660, 120}}, {-40, {1660, 0}}, {900.4, {1660, 900}}};
  for (const auto& row : rows) {
    ASSERT_TRUE(companion().move_floating_icon(row.y).ok());
    EXPECT_EQ(windows_.state("floating-icon")->outer_position, row.expected) << row.y;
  }
}

TEST_F(CompanionWindowsTest, OpeningTheSettingsBringsTheMainWindowForward) {
  build_main_window();
  ASSERT_TRUE(windows_.minimize("main").ok());
  ASSERT_TRUE(companion().show(CompanionWindowKind::floating_sidebar).ok());
  ASSERT_TRUE(companion().open_settings().ok());
  auto main = windows_.state("main");
  EXPECT_TRUE(main->visible);
  EXPECT_FALSE(main->minimized);
  EXPECT_EQ(windows_.focused_label(), "main");
  EXPECT_EQ(events_.back(), "tavrelo:open-companion-settings");
}

TEST(CompanionWindowLabels, OnlyTheThreeCompanionLabelsAreCompanionWindows) {
  EXPECT_EQ(companion_kind_for_label("floating-icon"), CompanionWindowKind::floating_icon);
  EXPECT_EQ(companion_kind_for_label("floating-sidebar"), CompanionWindowKind::floating_sidebar);
  EXPECT_EQ(companion_kind_for_label("ai-chatbot"), CompanionWindowKind::ai_chatbot);
  for (std::string_view other : {"floating_icon", "main", "magic-menu", "", "AI-CHATBOT"})
    EXPECT_FALSE(companion_kind_for_label(other).has_value()) << other;
}

}  // namespace
}  // namespace tavrelo::magic_menu
