#pragma once

#include "platform/keyboard_layout.h"

namespace tavrelo::platform::sim {

bool is_key_down(const KeyStateTable& keys, VirtualKey key);
bool shift_down(const KeyStateTable& keys);
bool ctrl_down(const KeyStateTable& keys);
bool alt_down(const KeyStateTable& keys);
// Records a press or release: a side-specific modifier also moves its generic key and the
// reverse; a press of a lock key flips its toggle.
void apply_key(KeyStateTable& keys, VirtualKey key, bool up);
// The state a key query reports: 0xFF80 while down, bit 0 when toggled.
std::int16_t reported_state(const KeyStateTable& keys, VirtualKey key);

}  // namespace tavrelo::platform::sim
