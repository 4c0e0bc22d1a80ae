#include "platform/sim/model/key_state.h"

#include <array>

namespace tavrelo::platform::sim {

namespace {

struct ModifierPair {
  VirtualKey generic;
  VirtualKey left;
  VirtualKey right;
};

constexpr std::array<ModifierPair, 3> kModifierPairs{{
    {vk::kShift, vk::kLeftShift, vk::kRightShift},
    {vk::kControl, vk::kLeftControl, vk::kRightControl},
    {vk::kAlt, vk::kLeftAlt, vk::kRightAlt},
}};

void set_down(KeyStateTable& keys, VirtualKey key, bool down) {
  keys[key] = static_cast<std::uint8_t>(down ? (keys[key] | 0x80) : (keys[key] & ~0x80));
}

bool any_down(const KeyStateTable& keys, const ModifierPair& pair) {
  return is_key_down(keys, pair.generic) || is_key_down(keys, pair.left) || is_key_down(keys, pair.right);
}

}  // namespace

bool is_key_down(const KeyStateTable& keys, VirtualKey key) {
  return key < keys.size() && (keys[key] & 0x80) != 0;
}
bool shift_down(const KeyStateTable& keys) {
  return any_down(keys, kModifierPairs[0]);
}
bool ctrl_down(const KeyStateTable& keys) {
  return any_down(keys, kModifierPairs[1]);
}
bool alt_down(const KeyStateTable& keys) {
  return any_down(keys, kModifierPairs[2]);
}

void apply_key(KeyStateTable& keys, VirtualKey key, bool up) {
  if (key == 0 || key >= keys.size() || key == vk::kPacket) return;
  if (!up && !is_key_down(keys, key) &&
      (key == vk::kCapsLock || key == vk::kNumLock || key == vk::kScrollLock))
    keys[key] ^= 0x01;
  for (const auto& pair : kModifierPairs) {
    if (key == pair.generic) {
      // The generic code stands for the left key, as the system maps it.
      set_down(keys, pair.left, !up);
      set_down(keys, pair.generic, is_key_down(keys, pair.left) || is_key_down(keys, pair.right));
      return;
    }
    if (key == pair.left || key == pair.right) {
      set_down(keys, key, !up);
      set_down(keys, pair.generic, is_key_down(keys, pair.left) || is_key_down(keys, pair.right));
      return;
    }
  }
  set_down(keys, key, !up);
}

std::int16_t reported_state(const KeyStateTable& keys, VirtualKey key) {
  if (key >= keys.size()) return 0;
  const std::uint16_t down = is_key_down(keys, key) ? 0xFF80 : 0;
  return static_cast<std::int16_t>(down | (keys[key] & 0x01));
}

}  // namespace tavrelo::platform::sim
