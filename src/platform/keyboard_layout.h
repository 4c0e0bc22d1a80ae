#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/keys.h"

// Keyboard layouts and the key-down state of the desktop.
namespace tavrelo::platform {

using LayoutId = std::uint32_t;

namespace layout {
inline constexpr LayoutId kUnitedStates = 0x04090409;
// United States-International: the apostrophe key is a dead key (acute accent).
inline constexpr LayoutId kUnitedStatesInternational = 0xF0010409;
}  // namespace layout

// One byte per virtual key: 0x80 when down, 0x01 when toggled (Caps Lock, Num Lock).
using KeyStateTable = std::array<std::uint8_t, 256>;

// The translation of one key: `count` > 0 characters in `text`; -1 for a dead key (`text` holds
// the accent alone); 0 for a key without a character.
struct KeyTranslation {
  int count = 0;
  std::u16string text;
};

// A key and the modifiers that produce a character on a layout.
struct KeyCombo {
  VirtualKey vk = 0;
  bool shift = false;
  bool dead = false;  // the key is a dead key: it waits for the next key
};

class KeyboardLayout {
 public:
  virtual ~KeyboardLayout() = default;

  // The layout of the thread that owns a window (0 thread: the program's default).
  virtual LayoutId layout_of_thread(ThreadId thread) = 0;

  // The state of a key as the desktop last processed it: negative while down (0xFF80 | toggle),
  // bit 0 set when toggled.
  virtual std::int16_t key_state(VirtualKey key) = 0;
  // The same state taken at once, for keys held right now.
  virtual std::int16_t async_key_state(VirtualKey key) = 0;

  // Translates a key with the given key state, leaving any pending dead key untouched.
  virtual KeyTranslation to_unicode(VirtualKey key, std::uint16_t scan, const KeyStateTable& state,
                                    LayoutId layout) = 0;
  virtual std::uint16_t scan_code(VirtualKey key, LayoutId layout) = 0;
  // The key that types `ch` on `layout`, if one does.
  virtual std::optional<KeyCombo> key_for_char(char32_t ch, LayoutId layout) = 0;
};

}  // namespace tavrelo::platform
