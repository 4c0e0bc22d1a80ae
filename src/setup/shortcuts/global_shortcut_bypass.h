#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <string_view>

#include "host/desktop/global_shortcuts.h"

// The two fixed "bypass" combinations. Each press flips a process-wide switch and plays the
// toggle sound; nothing else consults the switch yet.
namespace tavrelo::setup {

inline constexpr std::array<std::string_view, 2> kBypassShortcuts = {"Ctrl+Alt+S", "Shift+Esc"};

// Off at start.
std::atomic<bool>& shortcut_bypass_active();

// Registers both without replacing a holder; a refusal only writes a diagnostic.
// `play_toggle_sound` returns at once.
void register_bypass_shortcuts(host::GlobalShortcuts& shortcuts,
                               const std::function<void()>& play_toggle_sound);

}  // namespace tavrelo::setup
