#pragma once

#include <cstdint>
#include <optional>

#include "platform/keys.h"

// Keys by their physical position. X key codes are evdev codes + 8, and evdev codes of the main
// block equal the PC set-1 scan codes; the keys a PC prefixes with E0 get their set-1 code and
// the extended flag back here.
namespace tavrelo::platform::x11 {

struct KeyPosition {
  VirtualKey vk = 0;  // the key's virtual key on a US keyboard
  std::uint16_t scan = 0;
  bool extended = false;
};

inline constexpr std::uint8_t kKeycodeOffset = 8;

std::optional<KeyPosition> position_of_keycode(std::uint8_t keycode);
// The key code at the position of `key` on a US keyboard.
std::optional<std::uint8_t> keycode_of_position(VirtualKey key);
// The virtual key of a Latin letter keysym ('a'..'z', 'A'..'Z'), whatever key carries it.
std::optional<VirtualKey> letter_key_of_keysym(std::uint32_t keysym);

}  // namespace tavrelo::platform::x11
