#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "host/x11/xlib.h"

namespace tavrelo::host::x11 {

// The X key symbol of a shortcut key code ("KeyA", "F9", "NumpadAdd", "AudioVolumeUp" ...);
// none for a code the shortcut parser does not produce.
std::optional<KeySym> shortcut_keysym(std::string_view code);

// Which of the server's modifier bits Alt, Super and NumLock sit on: keyboards and servers map
// them to different Mod bits.
struct ModifierMasks {
  unsigned alt = Mod1Mask;
  unsigned super = Mod4Mask;
  unsigned num_lock = Mod2Mask;
};

// Reads the server's modifier mapping; a modifier without a key keeps its usual bit.
ModifierMasks read_modifier_masks(Display* display);

// The X modifier state of a shortcut's modifiers (modifier::kCtrl ...).
unsigned shortcut_state(std::uint8_t modifiers, const ModifierMasks& masks);

// The bits a shortcut must match in a key event: lock keys are left out.
unsigned significant_state(unsigned state, const ModifierMasks& masks);

// The lock-key states a grab must cover so that Caps Lock and NumLock do not hide the shortcut.
std::array<unsigned, 4> lock_variants(const ModifierMasks& masks);

}  // namespace tavrelo::host::x11
