#include "injection/key_operations.h"

#include <cstdlib>

namespace tavrelo::clipboard {

namespace {

namespace vk = platform::vk;
using std::chrono::milliseconds;

constexpr milliseconds kChordStepDelay{2};
constexpr milliseconds kAfterErase{15};
constexpr milliseconds kAfterCaretMove{5};

void move_caret(KeySender& keys, platform::VirtualKey arrow, std::size_t count) {
  (void)keys.release_held_modifiers();
  keys.tap_key_repeated(arrow, count);
  keys.pace(kAfterCaretMove);
  keys.release_all_modifier_keys();
}

}  // namespace

void erase_typed_chars(KeySender& keys, std::size_t count) {
  (void)keys.release_held_modifiers();
  keys.tap_key_spaced(vk::kBackspace, count, kChordStepDelay);
  keys.pace(kAfterErase);
  keys.release_all_modifier_keys();
}

void press_key(KeySender& keys, Key key) {
  (void)keys.release_held_modifiers();
  keys.tap_key(key_to_vk(key));
  keys.release_all_modifier_keys();
}

void press_chord(KeySender& keys, std::span<const Key> modifiers, Key key) {
  (void)keys.release_held_modifiers();
  for (Key modifier : modifiers) {
    keys.send_key_down(key_to_vk(modifier));
    keys.pace(kChordStepDelay);
  }
  keys.tap_key(key_to_vk(key));
  for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier) {
    keys.send_key_up(key_to_vk(*modifier));
    keys.pace(kChordStepDelay);
  }
  keys.release_all_modifier_keys();
}

void move_caret_left(KeySender& keys, std::size_t count) {
  move_caret(keys, vk::kLeft, count);
}

void move_caret_right(KeySender& keys, std::size_t count) {
  move_caret(keys, vk::kRight, count);
}

void move_caret_by_keys(KeySender& keys, std::int32_t offset) {
  const auto distance = static_cast<std::size_t>(std::abs(static_cast<std::int64_t>(offset)));
  if (offset < 0) move_caret_left(keys, distance);
  if (offset > 0) move_caret_right(keys, distance);
}

}  // namespace tavrelo::clipboard
