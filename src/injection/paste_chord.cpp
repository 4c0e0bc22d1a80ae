#include "injection/paste_chord.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "desktop/foreground/foreground_queries.h"

namespace tavrelo::clipboard {

namespace {

constexpr std::array<std::string_view, 10> kXToolkitTerminals = {
    "xterm", "uxterm", "lxterm", "koi8rxterm", "urxvt", "rxvt", "urxvtd", "st", "aterm", "eterm",
};

constexpr std::array<std::string_view, 27> kOtherTerminals = {
    "sakura",
    "lxterminal",
    "gnome-terminal",
    "gnome-terminal-server",
    "xfce4-terminal",
    "mate-terminal",
    "tilix",
    "terminator",
    "guake",
    "tilda",
    "terminology",
    "qterminal",
    "konsole",
    "kitty",
    "alacritty",
    "wezterm",
    "wezterm-gui",
    "foot",
    "ptyxis",
    "ghostty",
    "kgx",
    "roxterm",
    "deepin-terminal",
    "yakuake",
    "cool-retro-term",
    "lilyterm",
    "termit",
};

bool listed(const auto& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

PasteChord paste_chord_for(std::string_view exe_name) {
  std::string name(exe_name);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  if (name.ends_with(".exe")) name.resize(name.size() - 4);
  return listed(kXToolkitTerminals, name) || listed(kOtherTerminals, name) ? PasteChord::typed
                                                                          : PasteChord::ctrl_v;
}

PasteChord foreground_paste_chord(InjectionContext& context) {
  const auto exe = services::window_process_name(context.windows, context.windows.foreground_window());
  return exe ? paste_chord_for(*exe) : PasteChord::ctrl_v;
}

}  // namespace tavrelo::clipboard
