#pragma once

#include <optional>
#include <string_view>

namespace tavrelo::variable {

// The keys a key or shortcut fragment can press.
// clang-format off
enum class Key {
  Alt, Backspace, Ctrl, Shift, Windows, Enter, Tab, Space, Escape, Insert, Delete, Home, End,
  PageUp, PageDown, Up, Down, Left, Right, PrintScreen, Pause, NumLock,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
};
// clang-format on

// The key a name denotes (lower-cased, otherwise compared exactly), or none.
std::optional<Key> key_from_name(std::string_view name);

}  // namespace tavrelo::variable
