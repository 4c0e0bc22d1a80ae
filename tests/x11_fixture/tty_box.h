#pragma once

#include <filesystem>
#include <string>

namespace tavrelo::fixture {

// The box inside a terminal: reads the terminal's bytes raw (no line editing, no echo, no special
// characters) and applies them as a text box does: Backspace and Delete remove a character,
// Return breaks the line, Escape empties the box, other control bytes (a Ctrl+V sent to a
// shell) insert nothing. Names the terminal's window `title`. Runs until its input ends.
int run_tty_box(const std::filesystem::path& output, const std::string& title);

}  // namespace tavrelo::fixture
