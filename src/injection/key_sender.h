#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/input_injection.h"
#include "platform/keyboard_layout.h"
#include "utils/clock.h"

namespace tavrelo::clipboard {

// The key primitives every injection is made of. Each call sends its records with the platform's
// input injection; the program never waits for the target application, it only spaces events by
// fixed delays taken from the clock where the injection does not confirm delivery. Stateless apart
// from its references, so one sender serves any number of threads; input of concurrent calls may
// interleave.
class KeySender {
 public:
  KeySender(platform::InputInjection& injection, platform::KeyboardLayout& keyboard,
            std::shared_ptr<Clock> clock);

  // --- one injection call each
  void send_key_down(platform::VirtualKey key);
  void send_key_up(platform::VirtualKey key);
  // One UTF-16 unit as a Unicode press and release.
  void send_unicode_char(char16_t unit);
  void press_keys_down(std::span<const platform::VirtualKey> keys);
  // Releases every side modifier the user holds and returns them; waits 5 ms when any was down.
  std::vector<platform::VirtualKey> release_held_modifiers();
  // Releases all 13 modifier codes, held or not, so that no synthetic modifier stays stuck; in one
  // call.
  void release_all_modifier_keys();
  // Shift+Left `count` times, then Backspace, in one call; the user's modifiers are pressed
  // again afterwards. Nothing at all for 0.
  void erase_chars_by_selection(std::size_t count);

  // --- paced sequences
  void tap_key(platform::VirtualKey key);
  // Each character as Unicode input (outside the BMP as a surrogate pair), 2 ms apart; a line
  // feed is Enter, a carriage return is skipped.
  void type_text(std::string_view utf8);
  // Taps in calls of at most 128 taps, no delay between taps.
  void tap_key_repeated(platform::VirtualKey key, std::size_t count);
  // Taps `count` times with `spacing` after each tap; where the injection confirms delivery the
  // spacing is not needed and the taps go as `tap_key_repeated` sends them.
  void tap_key_spaced(platform::VirtualKey key, std::size_t count, std::chrono::milliseconds spacing);
  void press_two_key_chord(platform::VirtualKey modifier, platform::VirtualKey key);
  void send_copy_chord();
  // Ctrl+V as the paste queue sends it.
  void paste_chord();

  // A configured or deliberate wait: always taken.
  void wait(std::chrono::milliseconds duration);
  // Spacing that only keeps input in order where the desktop queues it unconfirmed: skipped
  // where the injection confirms each delivery.
  void pace(std::chrono::milliseconds duration);
  Clock& clock() { return *clock_; }

 private:
  void send(std::span<const platform::InputRecord> records);
  // The records in order, `spacing` between them where the injection does not confirm delivery
  // (one call per record); in one call where it does.
  void send_spaced(std::span<const platform::InputRecord> records, std::chrono::milliseconds spacing);

  platform::InputInjection& injection_;
  platform::KeyboardLayout& keyboard_;
  std::shared_ptr<Clock> clock_;
};

}  // namespace tavrelo::clipboard
