#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/desktop/key_names.h"
#include "utils/result.h"

namespace tavrelo::host {

namespace modifier {
inline constexpr std::uint8_t kCtrl = 1;
inline constexpr std::uint8_t kAlt = 2;
inline constexpr std::uint8_t kShift = 4;
inline constexpr std::uint8_t kSuper = 8;
}  // namespace modifier

// A global key combination: modifiers and one key.
struct Shortcut {
  std::uint8_t modifiers = 0;
  KeyName key;

  // The canonical text: modifiers in the order Ctrl, Alt, Shift, Super, then the key, joined
  // by "+", e.g. "Ctrl+Shift+Space".
  std::string text() const;

  bool operator==(const Shortcut& other) const {
    return modifiers == other.modifiers && key.code == other.key.code;
  }
  std::strong_ordering operator<=>(const Shortcut& other) const {
    if (auto order = modifiers <=> other.modifiers; order != 0) return order;
    return key.code <=> other.key.code;
  }
};

// Parses a shortcut text: names joined by "+", each trimmed of blanks, matched without regard
// to case; any number of modifiers ("Ctrl"/"Control", "Alt"/"Option", "Shift",
// "Super"/"Cmd"/"Command", and "CommandOrControl"/"CommandOrCtrl"/"CmdOrCtrl"/"CmdOrControl",
// which all mean Ctrl) then exactly one key. The error describes the kind of fault: an empty
// token, an unsupported key, or an invalid format.
Result<Shortcut> parse_shortcut(std::string_view text);

}  // namespace tavrelo::host
