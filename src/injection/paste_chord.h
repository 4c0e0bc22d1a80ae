#pragma once

#include <string_view>

#include "injection/injection_context.h"

namespace tavrelo::clipboard {

// How pasted text reaches the application in front. Terminals read Ctrl+V as a control
// character ("quote next" in a shell); the X toolkit ones (xterm and its kin) have no key for
// the clipboard, and the others' Ctrl+Shift+V is this program's paste-queue shortcut by default,
// which the desktop hands to us instead of the terminal: the text is typed there.
enum class PasteChord { ctrl_v, typed };

// By the executable name of the application ("sakura", "xterm"; case and a ".exe" ignored).
PasteChord paste_chord_for(std::string_view exe_name);
// For the application in front now.
PasteChord foreground_paste_chord(InjectionContext& context);

}  // namespace tavrelo::clipboard
