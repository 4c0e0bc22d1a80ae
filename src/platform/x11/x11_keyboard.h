#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/keyboard_layout.h"
#include "platform/x11/x_connection.h"
#include "utils/result.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace tavrelo::platform::x11 {

// A key code and whether Shift must be held for it to type a character.
struct KeyStroke {
  std::uint8_t keycode = 0;
  bool shift = false;
  bool caps_lock_flips = false;  // Caps Lock swaps the key's two levels (a letter)
};

// Key translation with the server's keymap (xkbcommon) on its own connection. Layout and group
// changes are read from the connection's XKB notifications before each use, so a switch made
// by the user is followed without polling.
class X11Keyboard final : public KeyboardLayout {
  // Only `open` constructs one: the tag is private.
  struct Private {
    explicit Private() = default;
  };

 public:
  static Result<std::unique_ptr<X11Keyboard>> open(const std::string& display_name);
  explicit X11Keyboard(Private) {}
  ~X11Keyboard() override;

  LayoutId layout_of_thread(ThreadId thread) override;
  std::int16_t key_state(VirtualKey key) override;
  std::int16_t async_key_state(VirtualKey key) override { return key_state(key); }
  // Keeps its own dead-key state: a dead key answers -1 with its spacing accent, and the next
  // character key answers the composed character (or the accent and the character).
  KeyTranslation to_unicode(VirtualKey key, std::uint16_t scan, const KeyStateTable& state,
                            LayoutId layout) override;
  std::uint16_t scan_code(VirtualKey key, LayoutId layout) override;
  std::optional<KeyCombo> key_for_char(char32_t ch, LayoutId layout) override;

  // The recording reports every key as the server processed it; from the first report on, key
  // states come from these reports (the state when the event being handled happened, without a
  // round trip) rather than from the server's state now, which typing may have moved on from.
  void note_recorded_key(std::uint8_t keycode, bool down);

  // The virtual key of a key code: Latin letters by the layout's keysym, the rest by position.
  VirtualKey vk_of_keycode(std::uint8_t keycode);
  std::optional<std::uint8_t> keycode_of_vk(VirtualKey key);
  // The key that types `ch` at shift level 0 or 1 of the current group.
  std::optional<KeyStroke> stroke_for_char(char32_t ch);

 private:
  Result<void> start(const std::string& display_name);
  Result<void> load_keymap();
  void read_rules_names();
  // Takes in the XKB notifications waiting on the connection.
  void follow_changes();
  std::optional<std::uint8_t> keycode_of_vk_locked(VirtualKey key) const;
  bool server_lock_toggled_locked(VirtualKey key);
  // Rebuilds the key code tables for the current keymap and group.
  void index_keys();
  std::uint32_t mask_of(const char* modifier) const;

  std::mutex mutex_;
  // Key codes down as last recorded; the lock keys' toggles once known (read from the server
  // first, then flipped by each recorded press).
  std::array<bool, 256> recorded_down_{};
  bool recording_ = false;
  std::map<VirtualKey, bool> lock_toggled_;
  std::unique_ptr<XConnection> connection_;
  int xkb_event_base_ = 0;
  std::int32_t device_id_ = -1;
  std::uint32_t group_ = 0;
  std::string layouts_;   // comma-separated layout names of the groups ("us,ru")
  std::string variants_;  // their variants
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* scratch_ = nullptr;
  xkb_compose_table* compose_table_ = nullptr;
  xkb_compose_state* compose_ = nullptr;
  std::optional<char16_t> pending_accent_;
  std::array<VirtualKey, 256> vk_of_code_{};
  std::unordered_map<char32_t, KeyStroke> strokes_;
};

// The id of a layout by its XKB name and variant: the US layouts keep their fixed ids, any other
// gets a stable id derived from the name.
LayoutId layout_id_of(const std::string& name, const std::string& variant);
// The spacing character of a dead-key keysym (dead_acute -> U+00B4), if it is one.
std::optional<char16_t> spacing_accent_of(std::uint32_t keysym);

}  // namespace tavrelo::platform::x11
