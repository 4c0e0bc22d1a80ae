#include "setup/startup/desktop_choice.h"

#include <gtest/gtest.h>

namespace tavrelo::setup {
namespace {

TEST(DesktopChoice, TheFlagWinsAndAutoDetectionFallsBackToTheSimulatedDesktop) {
  const X11Probe display = [] { return Result<std::string>(std::string(":7")); };
  const X11Probe none = [] { return Result<std::string>(Error("DISPLAY is not set")); };
  struct Case {
    const char* name;
    std::optional<std::string> requested;
    X11Probe probe;
    std::string backend;  // empty: the choice fails
    std::string text;     // the note, or the error
  };
  const Case cases[] = {
      {"auto with a display", std::nullopt, display, "x11", "Desktop: X11 on display :7"},
      {"auto without one", std::nullopt, none, "sim", "Desktop: simulated (DISPLAY is not set)"},
      {"sim asked", "sim", display, "sim", "Desktop: simulated"},
      {"x11 asked", "x11", display, "x11", "Desktop: X11 on display :7"},
      {"x11 asked, none there", "x11", none, "", "The X11 desktop is not available: DISPLAY is not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto choice = choose_desktop(c.requested, c.probe);
    if (c.backend.empty()) {
      ASSERT_FALSE(choice);
      EXPECT_EQ(choice.error_text(), c.text);
      continue;
    }
    ASSERT_TRUE(choice) << choice.error_text();
    EXPECT_EQ(choice->backend, c.backend);
    EXPECT_EQ(choice->note, c.text);
  }
}

TEST(DesktopChoice, AskingForTheSimulatedDesktopNeverProbesTheDisplay) {
  bool probed = false;
  auto choice = choose_desktop("sim", [&] {
    probed = true;
    return Result<std::string>(std::string(":0"));
  });
  ASSERT_TRUE(choice);
  EXPECT_FALSE(probed);
}

}  // namespace
}  // namespace tavrelo::setup
