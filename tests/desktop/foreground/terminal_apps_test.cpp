#include "desktop/foreground/terminal_apps.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tavrelo::services {
namespace {

TEST(TerminalApps, KnownTerminalsCountAndNamesThatMerelyContainATermDoNot) {
  const struct {
    std::string_view name;
    bool terminal;
  } rows[] = {
      {"WindowsTerminal.exe", true},
      {"bash.exe", true},
      {"powershell_ise.exe", true},
      {"powershell.exe", true},
      {"mintty.exe", true},
      {"ConHost.exe", true},
      {"Tabby.exe", true},
      {"git-bash.exe", true},
      {"wezterm-gui.exe", true},
      {"cmd.exe", true},
      {"CMD.EXE", true},
      {"alacritty.exe", true},
      {"wsl.exe", true},
      {"kitty", true},
      {"gnome-terminal-server", true},
      {"xfce4-terminal", true},
      {"konsole", true},
      {"urxvt", true},
      {"rio.exe", true},
      {"fish", true},
      {"\u212AITTY.EXE", true},  // the Kelvin sign lower-cases to "k"
      {"Mario.exe", false},
      {"Fishbowl.exe", false},
      {"Code.exe", false},
      {"notepad.exe", false},
      {"Terminals.exe", false},
      {"Übash.exe", false},  // a non-ASCII letter joins the term too
      {"", false},
  };
  for (const auto& row : rows) EXPECT_EQ(is_terminal_app(row.name), row.terminal) << row.name;
}

}  // namespace
}  // namespace tavrelo::services
