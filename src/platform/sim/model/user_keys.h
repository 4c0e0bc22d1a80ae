#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/keyboard_layout.h"
#include "platform/keys.h"
#include "utils/result.h"

// The key presses a user makes for text and chords.
namespace tavrelo::platform::sim {

struct Chord {
  std::vector<VirtualKey> modifiers;
  VirtualKey key = 0;
};

InputRecord user_key(VirtualKey key, bool up);
// Typing one character: its key (with Shift when needed) on `layout`; an accented letter as
// the dead key then the letter; a dead key's own character as the dead key then Space; "\n" and
// "\t" as Enter and Tab; anything the layout cannot type as Unicode key events.
std::vector<InputRecord> strokes_for_char(char32_t ch, LayoutId layout);
// Modifiers down in order, the key pressed and released, modifiers up in reverse order.
std::vector<InputRecord> strokes_for_chord(const Chord& chord);

// A key by name: "enter", "backspace", "left", "f5", "a", "7", "[", "ctrl", "shift" ...
std::optional<VirtualKey> key_by_name(std::string_view name);
// "ctrl+shift+v", "backspace", "shift+left": modifiers joined by '+', the key last.
Result<Chord> parse_chord(std::string_view text);

}  // namespace tavrelo::platform::sim
