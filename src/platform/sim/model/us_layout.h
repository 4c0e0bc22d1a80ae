#pragma once

#include <optional>

#include "platform/keyboard_layout.h"

// The United States layouts the sim desktop offers: plain, and International with the apostrophe
// key as an acute-accent dead key.
namespace tavrelo::platform::sim {

KeyTranslation translate_key(VirtualKey key, std::uint16_t scan, const KeyStateTable& state, LayoutId layout);
std::uint16_t scan_code_of(VirtualKey key);
bool is_extended_key(VirtualKey key);
std::optional<KeyCombo> key_for_char(char32_t ch, LayoutId layout);

// The character a dead key's accent and the next character make together, if any.
std::optional<char32_t> compose_accent(char16_t accent, char32_t base);
// The base letter of an accented character that the dead key of `layout` can type.
std::optional<char32_t> accent_base(char32_t composed, LayoutId layout);

}  // namespace tavrelo::platform::sim
