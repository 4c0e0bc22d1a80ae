#include "injection/paste_chord.h"

#include <gtest/gtest.h>

namespace tavrelo::clipboard {
namespace {

TEST(PasteChord, TerminalsGetTheirOwnWayAndEverythingElseCtrlV) {
  struct Case {
    const char* exe;
    PasteChord chord;
  };
  const Case cases[] = {
      {"xterm", PasteChord::typed},
      {"URxvt", PasteChord::typed},
      {"sakura", PasteChord::ctrl_shift_v},
      {"gnome-terminal-server", PasteChord::ctrl_shift_v},
      {"lxterminal", PasteChord::ctrl_shift_v},
      {"Konsole.exe", PasteChord::ctrl_shift_v},
      {"gedit", PasteChord::ctrl_v},
      {"wish8.6", PasteChord::ctrl_v},
      // A name that only holds a terminal's is not one.
      {"xterminator-notes", PasteChord::ctrl_v},
      {"", PasteChord::ctrl_v},
  };
  for (const Case& c : cases) EXPECT_EQ(paste_chord_for(c.exe), c.chord) << c.exe;
}

}  // namespace
}  // namespace tavrelo::clipboard
