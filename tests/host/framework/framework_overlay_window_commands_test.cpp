#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/framework/framework_commands.h"
#include "window_model/window_registry.h"

namespace tavrelo::host {
namespace {

constexpr std::string_view kOverlay = "pomodoro-overlay";

// A headless desktop of two monitors (the right one at scale 2), the main window and the tasks
// menu shown, and the host's window and web-view commands over them.
class OverlayWindowCommands : public ::testing::Test {
 protected:
  OverlayWindowCommands() {
    windows_.set_monitors({{"left", {{0, 0}, {1920, 1080}}, {{0, 0}, {1920, 1040}}, 1.0},
                           {"right", {{1920, 0}, {2560, 1440}}, {{1920, 0}, {2560, 1400}}, 2.0}});
    for (const char* label : {"main", "tasks-menu"}) {
      WindowOptions options;
      options.label = label;
      options.inner_size = {400, 300};
      options.position = LogicalPosition{100, 100};
      EXPECT_TRUE(windows_.create(options).ok());
    }
    add_window_commands(commands_, windows_);
    add_webview_commands(commands_, windows_);
  }

  Result<Json> call(std::string_view caller, std::string_view command, Json arguments = Json::object()) {
    return commands_.call(caller, command, arguments);
  }

  Status create_overlay(std::string_view caller = "main", std::string label = std::string(kOverlay),
                        std::string url = "/?window=pomodoro-overlay") {
    auto answer =
        call(caller, "plugin:webview|create_webview_window",
             {{"options",
               {{"label", label}, {"url", url}, {"width", 4000}, {"height", 3000}, {"decorations", true}}}});
    if (!answer.ok()) return Error(answer.error_text());
    return {};
  }

  WindowRegistry windows_;
  FrameworkCommands commands_;
};

TEST_F(OverlayWindowCommands, TheMainWindowBuildsTheOverlayOnceWithTheProgramsSizeAndStyle) {
  ASSERT_TRUE(create_overlay().ok());
  const WindowState overlay = windows_.state(kOverlay).value();
  // The page asked for a large decorated window: the program's overlay is built regardless.
  EXPECT_EQ(overlay.inner_size, (PhysicalSize{280, 170}));
  EXPECT_EQ(overlay.title, "Tavrelo Pomodoro");
  EXPECT_FALSE(overlay.visible);
  EXPECT_FALSE(overlay.options.decorations);
  EXPECT_FALSE(overlay.options.resizable);
  EXPECT_FALSE(overlay.options.shadow);
  EXPECT_TRUE(overlay.options.transparent);
  EXPECT_TRUE(overlay.options.always_on_top);
  EXPECT_TRUE(overlay.options.skip_taskbar);
  EXPECT_EQ(overlay.options.url, "/?window=pomodoro-overlay");

  // A second build fails and leaves the first window as it was.
  const auto token = windows_.token_of(kOverlay);
  EXPECT_FALSE(create_overlay().ok());
  EXPECT_EQ(windows_.token_of(kOverlay), token);
  EXPECT_EQ(call("main", "plugin:window|get_all_windows").value(),
            (Json{"main", "pomodoro-overlay", "tasks-menu"}));
}

TEST_F(OverlayWindowCommands, NoOtherWindowAddressOrCallerMayBuildAWindow) {
  const std::string refusal = "A page may create only the pomodoro overlay window, at its own address";
  struct Case {
    std::string_view caller;
    std::string label;
    std::string url;
  };
  for (const Case& c : {
           Case{"tasks-menu", "pomodoro-overlay", "/?window=pomodoro-overlay"},
           Case{"main", "magic-menu", "/?window=magic-menu"},
           Case{"main", "pomodoro-overlay", "/?window=magic-menu"},
           Case{"main", "pomodoro-overlay", "https://example.com/?window=pomodoro-overlay"},
           Case{"main", "pomodoro-overlay", "/?window=pomodoro-overlay&x=1"},
       }) {
    EXPECT_EQ(create_overlay(c.caller, c.label, c.url).error_text(), refusal) << c.caller << " " << c.url;
  }
  EXPECT_EQ(call("main", "plugin:webview|create_webview_window").error_text(), refusal);
  EXPECT_FALSE(windows_.exists(kOverlay));
  EXPECT_FALSE(windows_.exists("magic-menu"));
}

TEST_F(OverlayWindowCommands, MainPlacesShowsAndClosesTheOverlayWhichBringsMainBack) {
  ASSERT_TRUE(create_overlay().ok());
  // 24 logical px from the right edge of the left monitor, 32 from the top.
  ASSERT_TRUE(call("main", "plugin:window|set_position",
                   {{"label", kOverlay}, {"value", {{"Logical", {{"x", 1920 - 280 - 24}, {"y", 32}}}}}})
                  .ok());
  ASSERT_TRUE(call("main", "plugin:window|show", {{"label", kOverlay}}).ok());
  EXPECT_EQ(windows_.outer_position(kOverlay).value(), (PhysicalPosition{1616, 32}));
  EXPECT_EQ(call("main", "plugin:window|is_visible", {{"label", kOverlay}}).value(), Json(true));

  // "Expand": the overlay un-minimises, shows and focuses the main window.
  ASSERT_TRUE(windows_.minimize("main").ok());
  for (const char* command : {"unminimize", "show", "set_focus"})
    ASSERT_TRUE(call(kOverlay, std::string("plugin:window|") + command, {{"label", "main"}}).ok()) << command;
  EXPECT_EQ(windows_.focused_label(), "main");

  ASSERT_TRUE(call("main", "plugin:window|close", {{"label", kOverlay}}).ok());
  EXPECT_FALSE(windows_.exists(kOverlay));
}

TEST_F(OverlayWindowCommands, TheGrantsBetweenMainAndTheOverlayGoNoFurther) {
  ASSERT_TRUE(create_overlay().ok());
  ASSERT_TRUE(windows_.show(kOverlay).ok());
  const Json place_main = {{"label", "main"}, {"value", {{"Physical", {{"x", 5}, {"y", 5}}}}}};
  const std::string refusal = "A page may act only on its own window";
  struct Case {
    std::string_view caller;
    std::string command;
    Json arguments;
  };
  for (const Case& c : {
           Case{kOverlay, "set_position", place_main},
           Case{kOverlay, "close", {{"label", "main"}}},
           Case{kOverlay, "hide", {{"label", "main"}}},
           Case{kOverlay, "show", {{"label", "tasks-menu"}}},
           Case{"main", "start_dragging", {{"label", kOverlay}}},
           Case{"main", "hide", {{"label", "tasks-menu"}}},
           Case{"tasks-menu", "close", {{"label", kOverlay}}},
           Case{"tasks-menu", "set_position", place_main},
       }) {
    EXPECT_EQ(call(c.caller, "plugin:window|" + c.command, c.arguments).error_text(), refusal)
        << c.caller << " " << c.command;
  }
  EXPECT_TRUE(windows_.exists(kOverlay));
  EXPECT_TRUE(windows_.is_visible("tasks-menu").value());
  EXPECT_NE(windows_.outer_position("main").value(), (PhysicalPosition{5, 5}));
}

TEST_F(OverlayWindowCommands, APositionMustBeLogicalOrPhysicalNumbers) {
  const std::string kind = "The window position must be Logical or Physical";
  const std::string numbers = "The window position needs numbers x and y";
  for (const auto& [value, text] : std::vector<std::pair<Json, std::string>>{
           {Json(nullptr), kind},
           {{{"Screen", {{"x", 1}, {"y", 1}}}}, kind},
           {{{"Logical", {{"x", 1}, {"y", 1}}}, {"Physical", {{"x", 1}, {"y", 1}}}}, kind},
           {{{"Logical", {{"x", "1"}, {"y", 1}}}}, numbers},
           {{{"Physical", {{"x", 1}}}}, numbers},
           {{{"Physical", {{"x", 1e12}, {"y", 0}}}}, "The window position is off every screen"},
       }) {
    EXPECT_EQ(call("main", "plugin:window|set_position", {{"value", value}}).error_text(), text) << value;
  }
  ASSERT_TRUE(
      call("main", "plugin:window|set_position", {{"value", {{"Physical", {{"x", 2000}, {"y", 10}}}}}}).ok());
  EXPECT_EQ(windows_.outer_position("main").value(), (PhysicalPosition{2000, 10}));
}

TEST_F(OverlayWindowCommands, MonitorsAreReportedWithTheirScaleAndTheWindowsOwn) {
  const Json left = call("main", "plugin:window|current_monitor").value();
  EXPECT_EQ(left["name"], "left");
  EXPECT_EQ(left["size"], (Json{{"width", 1920}, {"height", 1080}}));
  EXPECT_EQ(left["workArea"]["size"]["height"], 1040);
  EXPECT_EQ(left["scaleFactor"], 1.0);

  ASSERT_TRUE(windows_.set_position("main", PhysicalPosition{2200, 100}).ok());
  const Json right = call("main", "plugin:window|current_monitor").value();
  EXPECT_EQ(right["name"], "right");
  EXPECT_EQ(right["position"], (Json{{"x", 1920}, {"y", 0}}));
  EXPECT_EQ(call("main", "plugin:window|scale_factor").value(), Json(2.0));

  // Off every screen: no current monitor; the primary one is still there.
  ASSERT_TRUE(windows_.set_position("main", PhysicalPosition{-9000, -9000}).ok());
  EXPECT_EQ(call("main", "plugin:window|current_monitor").value(), Json(nullptr));
  EXPECT_EQ(call("tasks-menu", "plugin:window|primary_monitor").value()["name"], "left");
  const Json all = call("tasks-menu", "plugin:window|available_monitors").value();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]["scaleFactor"], 2.0);

  windows_.set_monitors({});
  EXPECT_EQ(call("main", "plugin:window|primary_monitor").value(), Json(nullptr));
}

TEST_F(OverlayWindowCommands, AShownWindowStartsANativeDragAHiddenOneCannot) {
  std::vector<std::string> drags;
  const ListenerId listener =
      windows_.add_drag_listener([&drags](const std::string& label) { drags.push_back(label); });
  ASSERT_TRUE(create_overlay().ok());
  EXPECT_EQ(call(kOverlay, "plugin:window|start_dragging").error_text(),
            "Cannot drag window pomodoro-overlay: it is not shown");
  ASSERT_TRUE(windows_.show(kOverlay).ok());
  ASSERT_TRUE(call(kOverlay, "plugin:window|start_dragging").ok());
  ASSERT_TRUE(windows_.minimize(kOverlay).ok());
  EXPECT_FALSE(call(kOverlay, "plugin:window|start_dragging").ok());
  EXPECT_EQ(drags, std::vector<std::string>{"pomodoro-overlay"});
  windows_.remove_drag_listener(listener);
}

}  // namespace
}  // namespace tavrelo::host
