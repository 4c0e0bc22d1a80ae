#pragma once

#include <array>

#include "platform/keys.h"
#include "injection/key_names.h"

namespace tavrelo::clipboard {

// The key a key or shortcut fragment names; the template language reads the names.
using Key = variable::Key;

// Every named key has a virtual-key code: Windows, Ctrl, Alt and Shift map to their left keys.
platform::VirtualKey key_to_vk(Key key);

// Keys sent with the extended flag: the navigation block, both Win keys, Num Lock and the right
// Ctrl and Alt keys.
bool is_extended_key(platform::VirtualKey key);

// The side-specific modifiers, in the order they are checked and released.
inline constexpr std::array<platform::VirtualKey, 8> kSideModifiers = {
    platform::vk::kLeftShift,    platform::vk::kRightShift, platform::vk::kLeftControl,
    platform::vk::kRightControl, platform::vk::kLeftAlt,    platform::vk::kRightAlt,
    platform::vk::kLeftWin,      platform::vk::kRightWin,
};

}  // namespace tavrelo::clipboard
