#include "window_model/window_registry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "window_model/labels.h"

namespace tavrelo::host {
namespace {

WindowOptions popup(std::string label, LogicalSize size = {600, 420}) {
  WindowOptions options;
  options.label = std::move(label);
  options.url = "/?window=" + options.label;
  options.inner_size = size;
  options.visible = false;
  options.decorations = false;
  return options;
}

Monitor monitor_at(PhysicalPosition origin, PhysicalSize size, double scale) {
  Monitor monitor;
  monitor.name = "test";
  monitor.bounds = {origin, size};
  monitor.work_area = {origin, {size.width, size.height - 40}};
  monitor.scale_factor = scale;
  return monitor;
}

// Records every event as "label:kind[:focused]".
struct EventLog {
  explicit EventLog(WindowRegistry& registry) {
    registry.add_event_handler([this](WindowEvent& event) {
      std::string entry = event.label();
      switch (event.kind()) {
        case WindowEventKind::focus_changed:
          entry += event.focused() ? ":focused" : ":blurred";
          break;
        case WindowEventKind::close_requested:
          entry += ":close-requested";
          break;
        case WindowEventKind::destroyed:
          entry += ":destroyed";
          break;
        case WindowEventKind::drag_drop:
          entry += ":" + std::string(drag_drop_stage_name(event.drag_drop().stage));
          for (const std::string& path : event.drag_drop().paths) entry += ":" + path;
          break;
      }
      entries.push_back(entry);
    });
  }
  std::vector<std::string> entries;
};

TEST(WindowRegistry, CreatesHiddenWindowsWithDistinctTokensAndRefusesDuplicateLabels) {
  WindowRegistry registry;
  ASSERT_TRUE(registry.create(popup("magic-menu")).ok());
  ASSERT_TRUE(registry.create(popup("clipboard-menu")).ok());

  auto state = registry.state("magic-menu");
  ASSERT_TRUE(state);
  EXPECT_FALSE(state->visible);
  EXPECT_FALSE(state->focused);

  Status duplicate = registry.create(popup("magic-menu"));
  ASSERT_FALSE(duplicate.ok());
  EXPECT_EQ(duplicate.error_text(), "A window with the label \"magic-menu\" already exists");

  auto magic = registry.token_of("magic-menu");
  auto clipboard = registry.token_of("clipboard-menu");
  ASSERT_TRUE(magic && clipboard);
  EXPECT_EQ(magic->size(), 64u);
  EXPECT_NE(*magic, *clipboard);
  EXPECT_EQ(registry.label_for_token(*magic), "magic-menu");
  EXPECT_EQ(registry.label_for_token(*clipboard), "clipboard-menu");
}

TEST(WindowRegistry, TokenLookupRejectsWrongEmptyAndStaleTokens) {
  WindowRegistry registry;
  ASSERT_TRUE(registry.create(popup("main")).ok());
  std::string token = *registry.token_of("main");

  std::string altered = token;
  altered.back() = altered.back() == '0' ? '1' : '0';
  EXPECT_FALSE(registry.label_for_token(altered));
  EXPECT_FALSE(registry.label_for_token(""));
  EXPECT_FALSE(registry.label_for_token(token.substr(0, 32)));

  // A rebuilt window gets a new token; the page of the old one can no longer act.
  ASSERT_TRUE(registry.destroy("main").ok());
  EXPECT_FALSE(registry.label_for_token(token));
  ASSERT_TRUE(registry.create(popup("main")).ok());
  EXPECT_FALSE(registry.label_for_token(token));
  EXPECT_NE(*registry.token_of("main"), token);
}

TEST(WindowRegistry, RefusesLabelsThatCannotBeCarriedUnescaped) {
  WindowRegistry registry;
  for (const std::string& label :
       std::vector<std::string>{"", "a b", "x\"y", "<script>", "a&window=main", std::string(65, 'a')}) {
    EXPECT_FALSE(registry.create(popup(label)).ok()) << label;
  }
  for (std::string_view label : kWindowLabels) EXPECT_TRUE(registry.create(popup(std::string(label))).ok());
}

TEST(WindowRegistry, FocusMovesBetweenWindowsWithEventsForBoth) {
  WindowRegistry registry;
  EventLog log(registry);
  ASSERT_TRUE(registry.create(popup("main")).ok());
  ASSERT_TRUE(registry.create(popup("magic-menu")).ok());

  EXPECT_FALSE(registry.set_focus("main").ok()) << "a hidden window cannot take focus";
  ASSERT_TRUE(registry.show("main").ok());
  ASSERT_TRUE(registry.set_focus("main").ok());
  ASSERT_TRUE(registry.show("magic-menu").ok());
  ASSERT_TRUE(registry.set_focus("magic-menu").ok());
  ASSERT_TRUE(registry.set_focus("magic-menu").ok());  // already focused: no new events
  ASSERT_TRUE(registry.hide("magic-menu").ok());
  ASSERT_TRUE(registry.set_focus("main").ok());
  registry.clear_focus();

  EXPECT_EQ(log.entries, (std::vector<std::string>{"main:focused", "main:blurred", "magic-menu:focused",
                                                   "magic-menu:blurred", "main:focused", "main:blurred"}));
  EXPECT_FALSE(registry.focused_label());
}

TEST(WindowRegistry, MinimisingDropsFocusAndBlocksFocusUntilRestored) {
  WindowRegistry registry;
  WindowOptions main = popup("main");
  main.visible = true;
  ASSERT_TRUE(registry.create(main).ok());
  EXPECT_EQ(registry.focused_label(), "main");

  ASSERT_TRUE(registry.minimize("main").ok());
  EXPECT_FALSE(registry.focused_label());
  EXPECT_FALSE(registry.set_focus("main").ok());
  ASSERT_TRUE(registry.unminimize("main").ok());
  EXPECT_TRUE(registry.set_focus("main").ok());
}

TEST(WindowRegistry, CloseRequestCanBePreventedOtherwiseDestroys) {
  WindowRegistry registry;
  EventLog log(registry);
  registry.add_event_handler([&registry](WindowEvent& event) {
    if (event.kind() == WindowEventKind::close_requested && event.label() == "main") {
      event.prevent_close();
      ASSERT_TRUE(registry.hide(event.label()).ok());  // re-entering the registry from a handler
    }
  });
  WindowOptions main = popup("main");
  main.visible = true;
  ASSERT_TRUE(registry.create(main).ok());
  ASSERT_TRUE(registry.create(popup("ai-chatbot")).ok());

  ASSERT_TRUE(registry.close("main").ok());
  EXPECT_TRUE(registry.exists("main"));
  EXPECT_FALSE(*registry.is_visible("main"));

  ASSERT_TRUE(registry.close("ai-chatbot").ok());
  EXPECT_FALSE(registry.exists("ai-chatbot"));

  EXPECT_EQ(log.entries, (std::vector<std::string>{"main:focused", "main:close-requested", "main:blurred",
                                                   "ai-chatbot:close-requested", "ai-chatbot:destroyed"}));
}

TEST(WindowRegistry, DestroyingTheFocusedWindowBlursItFirst) {
  WindowRegistry registry;
  EventLog log(registry);
  WindowOptions menu = popup("magic-menu");
  menu.visible = true;
  ASSERT_TRUE(registry.create(menu).ok());
  ASSERT_TRUE(registry.destroy("magic-menu").ok());
  EXPECT_EQ(log.entries,
            (std::vector<std::string>{"magic-menu:focused", "magic-menu:blurred", "magic-menu:destroyed"}));
}

TEST(WindowRegistry, DroppedFilesReachTheHandlersOfThatWindow) {
  WindowRegistry registry;
  EventLog log(registry);
  ASSERT_TRUE(registry.create(popup("main")).ok());
  ASSERT_TRUE(
      registry.drag_drop("main", DragDrop{DragDropStage::enter, {"/tmp/a.txt", "/tmp/b c.png"}, {{5, 6}}})
          .ok());
  ASSERT_TRUE(registry.drag_drop("main", DragDrop{DragDropStage::leave, {}, std::nullopt}).ok());
  EXPECT_EQ(log.entries, (std::vector<std::string>{"main:enter:/tmp/a.txt:/tmp/b c.png", "main:leave"}));
}

TEST(WindowRegistry, OperationsOnMissingWindowsFailWithTheLabel) {
  WindowRegistry registry;
  std::vector<Status> results = {registry.show("nope"),
                                 registry.hide("nope"),
                                 registry.set_focus("nope"),
                                 registry.center("nope"),
                                 registry.close("nope"),
                                 registry.destroy("nope"),
                                 registry.set_size("nope", LogicalSize{1, 1}),
                                 registry.drag_drop("nope", DragDrop{})};
  for (const Status& status : results) {
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error_text(), "Window not found: nope");
  }
  EXPECT_FALSE(registry.inner_size("nope").ok());
  EXPECT_FALSE(registry.current_monitor("nope").ok());
}

TEST(WindowRegistry, LogicalSizesScaleWithTheMonitor) {
  WindowRegistry registry;
  registry.set_monitors({monitor_at({0, 0}, {2880, 1620}, 1.5)});
  ASSERT_TRUE(registry.create(popup("speech-overlay", {520, 320})).ok());
  EXPECT_EQ(*registry.inner_size("speech-overlay"), (PhysicalSize{780, 480}));
  EXPECT_DOUBLE_EQ(*registry.scale_factor("speech-overlay"), 1.5);

  ASSERT_TRUE(registry.set_size("speech-overlay", LogicalSize{780, 520}).ok());
  EXPECT_EQ(*registry.inner_size("speech-overlay"), (PhysicalSize{1170, 780}));
  ASSERT_TRUE(registry.set_size("speech-overlay", PhysicalSize{100, 50}).ok());
  EXPECT_EQ(*registry.inner_size("speech-overlay"), (PhysicalSize{100, 50}));

  ASSERT_TRUE(registry.set_position("speech-overlay", LogicalPosition{100, 10}).ok());
  EXPECT_EQ(*registry.outer_position("speech-overlay"), (PhysicalPosition{150, 15}));
}

// A 1366×768 screen with a 40-pixel panel: the main window asked for 1200×800 fits the work
// area with its title bar; a small window keeps its size.
TEST(WindowRegistry, AWindowLargerThanTheWorkAreaIsMadeToFitItFrameIncluded) {
  WindowRegistry registry;
  registry.set_monitors({monitor_at({0, 0}, {1366, 768}, 1.0)});
  WindowOptions main = popup("main", {1200, 800});
  main.decorations = true;
  main.center = true;
  ASSERT_TRUE(registry.create(main).ok());
  EXPECT_EQ(*registry.inner_size("main"), (PhysicalSize{1200, 688}));
  const PhysicalPosition at = *registry.outer_position("main");
  EXPECT_GE(at.y, 0);
  EXPECT_LE(at.y + 40 + 688, 728) << "title bar and window within the work area";

  ASSERT_TRUE(registry.create(popup("speech-overlay", {520, 320})).ok());
  EXPECT_EQ(*registry.inner_size("speech-overlay"), (PhysicalSize{520, 320}));
}

TEST(WindowRegistry, MinimumSizeHoldsAgainstSmallerSizes) {
  WindowRegistry registry;
  WindowOptions main = popup("main", {1000, 650});
  main.min_inner_size = LogicalSize{700, 500};
  ASSERT_TRUE(registry.create(main).ok());
  ASSERT_TRUE(registry.set_size("main", LogicalSize{300, 900}).ok());
  EXPECT_EQ(*registry.inner_size("main"), (PhysicalSize{700, 900}));
}

TEST(WindowRegistry, ADesktopMoveIsRecordedAsReportedInOneChange) {
  WindowRegistry registry;
  WindowOptions options = popup("a", {600, 420});
  options.min_inner_size = LogicalSize{500, 400};
  ASSERT_TRUE(registry.create(options).ok());
  std::vector<std::string> changes;
  registry.add_change_listener([&](const std::string& label) { changes.push_back(label); });

  // The desktop already applied its own limits: what it reports stands.
  ASSERT_TRUE(registry.record_desktop_rect("a", {{-20, 35}, {300, 200}}).ok());
  EXPECT_EQ(registry.outer_position("a").value(), (PhysicalPosition{-20, 35}));
  EXPECT_EQ(registry.inner_size("a").value(), (PhysicalSize{300, 200}));
  EXPECT_EQ(changes, std::vector<std::string>{"a"});
  EXPECT_EQ(registry.record_desktop_rect("b", {}).error_text(), "Window not found: b");
}

TEST(WindowRegistry, CentresInTheWorkAreaOfTheWindowsMonitor) {
  WindowRegistry registry;
  registry.set_monitors({monitor_at({0, 0}, {1920, 1080}, 1.0), monitor_at({-1920, 0}, {1920, 1080}, 1.0)});
  ASSERT_TRUE(registry.create(popup("magic-menu")).ok());
  ASSERT_TRUE(registry.set_position("magic-menu", PhysicalPosition{-1800, 100}).ok());
  ASSERT_TRUE(registry.center("magic-menu").ok());
  // Work area 1920 x 1040 at (-1920, 0); window 600 x 420.
  EXPECT_EQ(*registry.outer_position("magic-menu"), (PhysicalPosition{-1920 + 660, 310}));

  WindowOptions centred = popup("main");
  centred.center = true;
  ASSERT_TRUE(registry.create(centred).ok());
  EXPECT_EQ(*registry.outer_position("main"), (PhysicalPosition{660, 310}));
}

TEST(WindowRegistry, CurrentMonitorIsTheOneHoldingMostOfTheWindowOrNone) {
  WindowRegistry registry;
  Monitor left = monitor_at({-1920, 0}, {1920, 1080}, 1.0);
  Monitor right = monitor_at({0, 0}, {2880, 1620}, 1.5);
  right.name = "right";
  registry.set_monitors({right, left});
  ASSERT_TRUE(registry.create(popup("main", {400, 400})).ok());

  ASSERT_TRUE(registry.set_position("main", PhysicalPosition{-100, 0}).ok());  // 100 px left, 500 px right
  EXPECT_EQ(registry.current_monitor("main")->value(), right);

  ASSERT_TRUE(registry.set_position("main", PhysicalPosition{-500, 0}).ok());  // 500 px left, 100 px right
  EXPECT_EQ(registry.current_monitor("main")->value(), left);

  ASSERT_TRUE(registry.set_position("main", PhysicalPosition{10000, 10000}).ok());
  EXPECT_FALSE(registry.current_monitor("main")->has_value());
  EXPECT_DOUBLE_EQ(*registry.scale_factor("main"), 1.5) << "off-screen windows take the primary scale";
}

TEST(WindowRegistry, MaximisingFillsTheWorkAreaOfItsMonitorAndRestoringPutsItBack) {
  WindowRegistry registry;
  registry.set_monitors({monitor_at({0, 0}, {1920, 1080}, 1.0), monitor_at({1920, 0}, {2560, 1440}, 1.0)});
  ASSERT_TRUE(registry.create(popup("main", {800, 600})).ok());
  ASSERT_TRUE(registry.set_position("main", PhysicalPosition{2100, 300}).ok());

  ASSERT_TRUE(registry.maximize("main").ok());
  ASSERT_TRUE(registry.maximize("main").ok()) << "a second maximise keeps the place to restore";
  WindowState maximised = *registry.state("main");
  EXPECT_TRUE(maximised.maximized);
  EXPECT_EQ(maximised.outer_position, (PhysicalPosition{1920, 0}));
  EXPECT_EQ(maximised.inner_size, (PhysicalSize{2560, 1400}));

  ASSERT_TRUE(registry.unmaximize("main").ok());
  WindowState restored = *registry.state("main");
  EXPECT_FALSE(restored.maximized);
  EXPECT_EQ(restored.outer_position, (PhysicalPosition{2100, 300}));
  EXPECT_EQ(restored.inner_size, (PhysicalSize{800, 600}));
  EXPECT_EQ(registry.maximize("gone").error_text(), "Window not found: gone");
}

}  // namespace
}  // namespace tavrelo::host
