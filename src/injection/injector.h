#pragma once

// Room src/injection: input into the application in front. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "injection/key.h"

namespace tavrelo::clipboard {

// Everything a feature sends to the foreground application goes through this interface.
//
// Each operation runs to its end on the calling thread, spacing its input by the injector's
// clock (a few milliseconds per step): call it from a runtime task, never from the hook thread.
// A paste returns after its paste chord; the previous clipboard content goes back after the
// restore delay on the injector's own restore thread. Failures are logged or absorbed inside; no
// operation reports an error. Operations running at the same time may interleave their input.
class Injector {
 public:
  virtual ~Injector() = default;

  // Backspace `count` times, after releasing the modifiers the user still holds.
  virtual void erase_typed_chars(std::size_t count) = 0;
  // Pastes the text through the clipboard and restores the previous clipboard text later; types the
  // text key by key when the clipboard cannot be written.
  virtual void inject_text(std::string_view text) = 0;
  // `image` is a data URL ("data:image/png;base64,...") or bare base64.
  virtual void inject_image(std::string_view image) = 0;
  virtual void inject_text_and_image(std::string_view text, std::string_view image) = 0;
  // Pastes the text, then moves the caret by `caret_offset` characters (negative: left).
  virtual void inject_text_with_caret(std::string_view text, std::int32_t caret_offset) = 0;
  virtual void inject_file(std::string_view path) = 0;
  // Pastes HTML as "HTML Format" only; white space alone does nothing.
  virtual void inject_html(std::string_view html) = 0;
  virtual void press_key(Key key) = 0;
  // Holds the modifiers in order, taps `key`, releases them in reverse order.
  virtual void press_chord(std::span<const Key> modifiers, Key key) = 0;
  virtual void move_caret_left(std::size_t count) = 0;
  virtual void move_caret_right(std::size_t count) = 0;
  // True when the focused element moved its caret through text automation; terminals never do.
  virtual bool move_caret_by_automation(std::int32_t offset) = 0;
  // Ctrl+C to the foreground application.
  virtual void send_copy_chord() = 0;
};

}  // namespace tavrelo::clipboard
