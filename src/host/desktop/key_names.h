#pragma once

#include <optional>
#include <string_view>

namespace tavrelo::host {

// A key a global shortcut can use: a stable code ("KeyA", "Digit1", "BracketLeft", "F9") and
// the name written in shortcut texts ("A", "1", "[", "F9").
struct KeyName {
  std::string_view code;
  std::string_view display;
  bool operator==(const KeyName&) const = default;
};

// Looks a key up by any of its names, without regard to case: "a", "KeyA", "[", "BracketLeft",
// "Esc", "Escape", "Up", "ArrowUp", "Num0", "Numpad0", "F24", "VolumeUp" ...
std::optional<KeyName> find_key(std::string_view name);

}  // namespace tavrelo::host
