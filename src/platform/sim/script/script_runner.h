#pragma once

#include <chrono>
#include <functional>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "platform/sim/sim_desktop.h"
#include "utils/result.h"

// Runs a script of desktop actions, one per line (the `tavrelo sim` input):
//   app EXE [TITLE]    start an application and focus it     focus EXE     focus it again
//   type TEXT          type key by key (escapes \n \t \\)    speed MS      pause between typed keys
//   key CHORD [N]      press a key or chord N times          click         a mouse click
//   clip TEXT          another program puts TEXT on the clipboard (again a moment later
//                      while the clipboard is held open)
//   wait MS            let time pass                         password on|off|undetermined
//   clipimage, monitors, area, fail: pictures and screens (script_screen_actions.h)
// and the lines the program adds (ScriptOptions::program_actions). Blank lines and lines
// starting with '#' are skipped.
namespace tavrelo::platform::sim {

struct ScriptOptions {
  std::chrono::milliseconds default_speed{40};
  // Lets time pass for typing pauses and `wait`; the default sleeps in real time.
  std::function<void(std::chrono::milliseconds)> sleep;
  // Runs after the last line, before the text is read: lets the program's own work finish. A
  // failure (work still running at its limit) fails the script: its text would be cut short.
  std::function<Status()> settle_program;
  // Further actions by their first word, each given the rest of the line; a failure stops the
  // script like any other line's.
  std::map<std::string, std::function<Status(std::string_view rest)>, std::less<>> program_actions;
};

struct ScriptOutcome {
  // The focused application's text at the end; while a window of the program is in front, the
  // text of the application last in front before it.
  std::string text;
  std::vector<std::string> log_lines;  // its injection log, then {"paste": …} per paste; JSON lines
};

// Fails with "line N: ..." at the first line that cannot run.
Result<ScriptOutcome> run_script(std::istream& script, SimDesktop& desktop,
                                 const ScriptOptions& options = {});

}  // namespace tavrelo::platform::sim
