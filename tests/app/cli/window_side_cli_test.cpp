#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/sim_program_fixture.h"

// The pop-up windows from outside: `tavrelo sim` presses the menus' shortcuts, closes windows and
// calls commands as the main window; `tavrelo invoke` reaches the window side headless.
namespace tavrelo::testing {
namespace {

class WindowSideCli : public SimProgramTest {
 protected:
  WindowSideCli() { program_.set_env("TZ", "UTC"); }

  std::vector<std::string> diagnostic_lines() const {
    std::vector<std::string> lines;
    std::ifstream file(data_ / "magic-menu-diagnostics.log");
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(WindowSideCli, ScriptsMoveTheFocusBetweenTheMenusAndTheApplicationTheyOpenedOver) {
  struct Case {
    std::string name;
    std::string script;
    std::string text;
  };
  const Case cases[] = {
      {"the menu's shortcut twice gives the keys back",
       "app notepad.exe\nshortcut ctrl+[\nshortcut ctrl+[\ntype x\n", "x"},
      {"keys typed at an open menu reach no application",
       "app notepad.exe\ntype a\nshortcut ctrl+[\ntype x\n", "a"},
      {"a new menu is built on its first press",
       "app notepad.exe\nshortcut ctrl+]\ntype x\nshortcut ctrl+]\ntype y\n", "y"},
      {"a chord no shortcut holds reaches the application",
       "app notepad.exe\ntype ab\nshortcut shift+left\ntype c\n", "ac"},
      {"closing a menu hides it", "app notepad.exe\nshortcut ctrl+[\nclose magic-menu\ntype x\n", "x"},
      {"commands as the main window",
       "app notepad.exe\ninvoke show_magic_menu\ntype a\ninvoke hide_magic_menu {}\ntype x\n", "x"},
      {"the user's click takes the focus from the menu",
       "app notepad.exe\nshortcut ctrl+[\nfocus notepad.exe\ntype x\n", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sim(c.script), c.text);
  }
}

TEST_F(WindowSideCli, AFailedCommandOrAnUnknownWindowStopsTheScriptAtItsLine) {
  struct Case {
    std::string script;
    std::string error;
  };
  const Case cases[] = {
      {"app notepad.exe\ninvoke no_such_command\ntype x\n", "line 2: Command no_such_command not found\n"},
      {"app notepad.exe\n\nclose nowhere\n", "line 3: Window not found: nowhere\n"},
      {"invoke show_magic_menu {nope\n", "line 1: the JSON argument of show_magic_menu does not parse\n"},
      {"shortcut ctrl+nokey\n", "line 1: unknown key \"nokey\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const auto output = program_.run({"sim", "--data-dir", data_.string()}, c.script);
    EXPECT_EQ(output.exit_code, 1);
    EXPECT_EQ(output.err, c.error);
  }
}

TEST_F(WindowSideCli, InvokeShowsAMenuHeadlessAndLogsEachStepInLocalTime) {
  EXPECT_EQ(invoke("show_magic_menu", nlohmann::json::object()), "null\n");
  const auto lines = diagnostic_lines();
  ASSERT_FALSE(lines.empty());
  const std::regex stamp(R"(^\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d+\+00:00\] \[overlay\] .+)");
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, stamp)) << line;
  EXPECT_NE(lines.front().find("preparing to show magic-menu"), std::string::npos) << lines.front();
  EXPECT_NE(lines.back().find("show complete label=magic-menu created=true focused=true visible=true"),
            std::string::npos)
      << lines.back();
}

TEST_F(WindowSideCli, InvokeStartsWithNoWindowSoAHideDoesNothing) {
  EXPECT_EQ(invoke("hide_tasks_menu", nlohmann::json::object()), "null\n");
  EXPECT_FALSE(std::filesystem::exists(data_ / "magic-menu-diagnostics.log"));
}

TEST_F(WindowSideCli, InvokeAnswersTheEvictionAndDiagnosticsCommandsAsTheMainWindow) {
  const nlohmann::json report = {{"generation", 0},    {"revision", 1}, {"initialized", true},
                                 {"dirty", false},     {"busy", false}, {"pending", false},
                                 {"safeToEvict", true}};
  nlohmann::json stale = report;
  stale["generation"] = 7;
  nlohmann::json ill_typed = report;
  ill_typed["dirty"] = "no";
  struct Case {
    std::string command;
    nlohmann::json args;
    int exit_code;
    std::string out;
    std::string err_start;
  };
  const Case cases[] = {
      {"get_magic_menu_diagnostics", {{"maxLines", 10}}, 0, "\"\"\n", ""},
      {"eviction_safety_generation", nlohmann::json::object(), 0, "0\n", ""},
      {"report_eviction_safety", report, 0,
       R"({"accepted":true,"staleGeneration":false})"
       "\n",
       ""},
      {"report_eviction_safety", stale, 0,
       R"({"accepted":false,"staleGeneration":true})"
       "\n",
       ""},
      {"report_eviction_safety", ill_typed, 1, "",
       "invalid args `dirty` for command `report_eviction_safety`: invalid type: string \"no\", expected a "
       "boolean"},
      {"get_magic_menu_diagnostics",
       {{"maxLines", "x"}},
       1,
       "",
       "invalid args `maxLines` for command `get_magic_menu_diagnostics`: invalid type: string \"x\", "
       "expected u64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + c.args.dump());
    const auto output = program_.run({"invoke", c.command, c.args.dump(), "--data-dir", data_.string()});
    EXPECT_EQ(output.exit_code, c.exit_code) << output.err;
    EXPECT_EQ(output.out, c.out);
    EXPECT_EQ(output.err.rfind(c.err_start, 0), 0u) << output.err;
  }
}

}  // namespace
}  // namespace tavrelo::testing
