#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "injection/key.h"
#include "injection/key_sender.h"

// The injector's key operations. Each releases the modifiers the user holds first and releases
// every modifier afterwards, so that the application sees the keys alone and nothing stays stuck.
namespace tavrelo::clipboard {

void erase_typed_chars(KeySender& keys, std::size_t count);
void press_key(KeySender& keys, Key key);
void press_chord(KeySender& keys, std::span<const Key> modifiers, Key key);
void move_caret_left(KeySender& keys, std::size_t count);
void move_caret_right(KeySender& keys, std::size_t count);
// Left for a negative offset, right for a positive one.
void move_caret_by_keys(KeySender& keys, std::int32_t offset);

}  // namespace tavrelo::clipboard
