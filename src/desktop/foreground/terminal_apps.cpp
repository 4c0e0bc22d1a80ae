#include "desktop/foreground/terminal_apps.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>

namespace tavrelo::services {

namespace {

constexpr std::array<std::string_view, 30> kTerminalTerms = {
    "terminal", "powershell", "cmd.exe",    "conhost", "alacritty", "wezterm", "bash",   "zsh",
    "fish",     "wsl",        "git-bash",   "hyper",   "kitty",     "tabby",   "putty",  "mintty",
    "cmder",    "konsole",    "terminator", "tilix",   "foot",      "ghostty", "ptyxis", "xterm",
    "urxvt",    "rxvt",       "guake",      "yakuake", "tilda",     "rio",
};

// Names like "WindowsTerminal.exe" glue a word in front of this one.
constexpr std::string_view kMayEndAWord = "terminal";

bool is_letter_at(const icu::UnicodeString& text, std::int32_t index) {
  return index >= 0 && index < text.length() && u_isalpha(text.char32At(index));
}

// Whether `term` occurs in `name` with no letter joined to it ("fish" in "fish.exe", not in
// "fishbowl.exe"; "rio" not in "mario.exe").
bool holds_term(const icu::UnicodeString& name, std::string_view term) {
  const icu::UnicodeString needle =
      icu::UnicodeString::fromUTF8(icu::StringPiece(term.data(), static_cast<std::int32_t>(term.size())));
  const bool letter_may_precede = term == kMayEndAWord;
  for (std::int32_t at = name.indexOf(needle); at >= 0; at = name.indexOf(needle, at + 1)) {
    const std::int32_t before = at == 0 ? -1 : name.moveIndex32(at, -1);
    if (!letter_may_precede && is_letter_at(name, before)) continue;
    if (is_letter_at(name, at + needle.length())) continue;
    return true;
  }
  return false;
}

}  // namespace

bool is_terminal_app(std::string_view exe_name) {
  icu::UnicodeString name = icu::UnicodeString::fromUTF8(
      icu::StringPiece(exe_name.data(), static_cast<std::int32_t>(exe_name.size())));
  name.toLower(icu::Locale::getRoot());
  return std::any_of(kTerminalTerms.begin(), kTerminalTerms.end(),
                     [&](std::string_view term) { return holds_term(name, term); });
}

}  // namespace tavrelo::services
