#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "platform/keys.h"

// The key groups the keyboard procedure treats alike, by virtual-key code.
namespace tavrelo::keyboard {

namespace vk = platform::vk;

// Pressing one of these alone changes nothing.
inline constexpr std::array<platform::VirtualKey, 12> kModifierKeys{
    vk::kShift, vk::kLeftShift, vk::kRightShift, vk::kControl, vk::kLeftControl, vk::kRightControl,
    vk::kAlt,   vk::kLeftAlt,   vk::kRightAlt,   vk::kLeftWin, vk::kRightWin,    vk::kCapsLock};

// Held down, any key is a shortcut rather than text.
inline constexpr std::array<platform::VirtualKey, 5> kChordKeys{
    vk::kControl, vk::kLeftControl, vk::kRightControl, vk::kLeftWin, vk::kRightWin};

inline constexpr std::array<platform::VirtualKey, 10> kNavigationKeys{
    vk::kUp,       vk::kRight, vk::kDown, vk::kLeft,   vk::kPageUp,
    vk::kPageDown, vk::kHome,  vk::kEnd,  vk::kInsert, vk::kDelete};

// Browsers whose focused field cannot be judged when accessibility gives no answer.
inline constexpr std::array<std::string_view, 9> kBrowserExecutables{
    "chrome.exe",  "msedge.exe",  "firefox.exe",  "brave.exe",  "opera.exe",
    "operagx.exe", "vivaldi.exe", "chromium.exe", "thorium.exe"};

inline bool is_key_in_table(std::span<const platform::VirtualKey> table, std::uint32_t code) {
  return std::find(table.begin(), table.end(), code) != table.end();
}

inline bool is_browser_executable(std::string_view lower_exe_name) {
  return std::find(kBrowserExecutables.begin(), kBrowserExecutables.end(), lower_exe_name) !=
         kBrowserExecutables.end();
}

}  // namespace tavrelo::keyboard
