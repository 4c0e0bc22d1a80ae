#pragma once

#include <array>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/input_injection.h"
#include "platform/x11/injected_key_log.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x_connection.h"
#include "utils/clock.h"

namespace tavrelo::platform::x11 {

// Synthetic keys through XTEST on a connection of its own. Characters the keymap lacks are typed
// through a spare key code mapped to them for a while; every such mapping is undone once idle
// and on destruction.
//
// The same connection holds the user's keys during an expansion (see X11Hooks::hold_keys): it
// grabs the keyboard, so that the server hands every key to it instead of the application, and
// sends its own keys in between with the grab lifted for them alone, in one batch of requests
// that no other client's input can enter. A spare key code without symbols marks, in what the
// recording sees, where a hold began and where it ended.
//
// The server keeps one state per key for all keyboards: a press of a key already down is dropped,
// and a release lets it go for whoever pressed it. So a character whose key the user holds, or any
// while a Shift is held, is typed through a spare key code; a key the user still holds when a hold
// ends is given back through a spare code with its symbols; and a release of a key the user holds
// that this program never pressed is not sent. Where the user's keys come through XTEST as well
// (a remote desktop, a test), they also share one device with ours.
class X11Injection final : public InputInjection {
  // Only `open` constructs one: the tag is private.
  struct Private {
    explicit Private() = default;
  };

 public:
  // Fails with "The X server lacks the XTEST extension" when the server does not offer it.
  static Result<std::unique_ptr<X11Injection>> open(const std::string& display_name, X11Keyboard& keyboard,
                                                    InjectedKeyLog& log, std::shared_ptr<Clock> clock);
  X11Injection(Private, X11Keyboard& keyboard, InjectedKeyLog& log, std::shared_ptr<Clock> clock)
      : keyboard_(keyboard), log_(log), clock_(std::move(clock)) {}
  ~X11Injection() override;

  std::uint32_t send_input(std::span<const InputRecord> records) override;
  // Every send with a key press ends with a round trip to the server.
  bool confirms_delivery() const override { return true; }

  // Grabs the keyboard and sends the start mark; false when the server refused the grab
  // (another client holds one).
  bool begin_hold();
  // Lets the keyboard go, sends the end mark, then gives the application every key the grab
  // took, in order, as the user's. Nothing when no hold stands.
  void end_hold();
  bool holding();
  // Lets the keyboard go for a while during a hold: keys reach the applications, the ones the grab
  // took so far stay held. Nothing when no hold stands.
  void suspend_hold();
  // Grabs the keyboard again after `suspend_hold`; false when the server refused the grab.
  bool resume_hold();
  // Whether the grab of the current hold took this key event (key code, press, server time):
  // then the application never had it. Each taken event answers true once.
  bool grabbed(std::uint8_t keycode, bool down, std::uint32_t time);
  // The spare key code of the marks; none when the keymap has no spare code to give.
  std::optional<std::uint8_t> mark_keycode() const { return mark_; }

  // How long a spare key code keeps its character after its last use. An application reads the
  // character from the keymap only when it comes to the key: one busy for a while after the text
  // was typed (a terminal on a loaded desktop) would find the code undone and type nothing.
  static constexpr auto kRemapHold = std::chrono::seconds(10);

 private:
  // A remap's character at this value and above is a copy of the key (value - kKeyCopyBase).
  static constexpr char32_t kKeyCopyBase = 0x110000;
  struct Remap {
    std::uint8_t keycode = 0;
    char32_t ch = 0;
    Clock::SteadyTime last_used;
  };

  static std::vector<Remap>::iterator least_recently_used(std::vector<Remap>& remaps);
  void find_spare_keycodes();
  bool is_spare(std::uint8_t keycode) const;
  // The spare key code that types `ch`, mapping one to it when none does yet.
  std::optional<std::uint8_t> remap_for(char32_t ch);
  // A spare key code no character is mapped to now.
  std::optional<std::uint8_t> free_spare() const;
  // Whether a remap for `ch` must take a code from another character.
  bool remap_evicts(char32_t ch) const;
  void map_keycode(std::uint8_t keycode, char32_t ch);
  void restore_idle_remaps(bool all);
  // One key record with its key code, or one character (one or two records) with its key.
  struct PlannedKey {
    const InputRecord* record = nullptr;
    std::optional<std::uint8_t> keycode;
    char32_t ch = 0;
    bool down = true;
    std::vector<KeyEvent> reports;
    std::optional<KeyStroke> stroke;
    std::uint32_t records = 1;
  };
  // Reads the keys of `records` from the keymap, before the server is held.
  std::vector<PlannedKey> plan_keys(std::span<const InputRecord> records);
  // Appends the presses for one key or character; false when it cannot be typed.
  bool add_key(const InputRecord& record, std::optional<std::uint8_t> keycode, std::vector<SentKey>& sent);
  bool add_character(PlannedKey& key, bool caps_lock, std::vector<SentKey>& sent);
  // Logs the keys and sends them, past the hold's grab when one is on, and waits for the server
  // when one of them is a press. Runs under the server grab taken by its caller.
  void deliver(std::vector<SentKey> sent);
  // Reads which key codes are down at the server, whichever device holds them, into `held_`.
  void read_held_keys();
  bool is_modifier(std::uint8_t keycode);
  // A spare key code with the symbols of `keycode`; the keys in `sent` go out first when the
  // remap takes another's code.
  std::optional<std::uint8_t> spare_copy_of(std::uint8_t keycode, std::vector<SentKey>& sent);
  // Whether a character on `keycode` would meet a key down on the device.
  bool meets_held_key(std::uint8_t keycode) const;
  // Undoes each remap once it has been idle for kRemapHold, until destruction.
  void run_restorer();
  void send_mark();
  struct GrabbedKey {
    std::uint8_t keycode = 0;
    bool down = false;
    std::uint32_t time = 0;
  };
  // Moves the key events the grab delivered into `grabbed_` and `taken_`.
  void take_grabbed_keys();
  bool grab_keyboard();
  // Asks for the grab and goes on: the server's answer is not waited for.
  void request_keyboard_grab();
  // Sends `keys` to the application as the user's own.
  void give_back(const std::vector<GrabbedKey>& keys);
  bool was_taken(std::uint8_t keycode, bool down, std::uint32_t time);

  X11Keyboard& keyboard_;
  InjectedKeyLog& log_;
  const std::shared_ptr<Clock> clock_;
  std::mutex mutex_;
  std::unique_ptr<XConnection> connection_;
  std::vector<std::uint8_t> spares_;
  std::vector<Remap> remaps_;
  std::optional<std::uint8_t> mark_;
  // The high surrogate of a character whose low one is still to come: [0] pressed, [1] released.
  std::array<std::optional<InputRecord>, 2> pending_high_;
  std::bitset<256> held_;  // key codes down at the server when the current send began
  // The key code each character pressed and not yet released went down on.
  std::vector<std::pair<char32_t, std::uint8_t>> pressed_chars_;
  std::bitset<256> own_down_;
  std::array<std::uint8_t, 256> copied_keys_{};  // the spare code each key pressed as a copy went down on  // keys pressed by a record and not released by one yet
  bool holding_ = false;
  bool suspended_ = false;           // a hold whose grab is let go for now
  std::vector<GrabbedKey> grabbed_;  // taken by the grab and not given back yet, in order
  std::vector<GrabbedKey> taken_;    // every key the grab took in this hold and not asked about
  std::condition_variable remaps_changed_;
  bool stopping_ = false;
  std::thread restorer_;
};

}  // namespace tavrelo::platform::x11
