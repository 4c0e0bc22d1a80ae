#include "injection/paste_chord.h"

#include <gtest/gtest.h>

namespace tavrelo::clipboard {
namespace {

TEST(PasteChord, TerminalsGetTheTextTypedAndEverythingElseCtrlV) {
  struct Case {
    const char* exe;
    PasteChord chord;
  };
  const Case cases[] = {
      {"xterm", PasteChord::typed},
      {"URxvt", PasteChord::typed},
      {"sakura", PasteChord::typed},
      {"gnome-terminal-server", PasteChord::typed},
      {"lxterminal", PasteChord::typed},
      {"Konsole.exe", PasteChord::typed},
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
