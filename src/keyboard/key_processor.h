#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "keyboard/keyboard_state.h"
#include "keyboard/own_windows.h"
#include "platform/input_hooks.h"
#include "platform/keyboard_layout.h"
#include "platform/message_queue.h"
#include "platform/text_automation.h"
#include "platform/window_manager.h"

namespace tavrelo::keyboard {

// The services the keyboard procedure calls out to; each may be left empty.
struct KeyObservers {
  // The activity input counters.
  std::function<void(bool is_deletion)> record_keystroke;
  std::function<void()> record_pointer_event;
  // The dictation edit tracker: a character (or none), Backspace, Delete, the foreground window.
  std::function<void(std::optional<char32_t>, bool, bool, platform::WindowHandle)> track_post_hoc_keystroke;
  // A discarded typed sentence worth keeping in the clipboard history; called on the hook
  // thread, so it must hand the work to another thread.
  std::function<void(std::string)> store_typed_text;
  // Keys were held while the last replay was on its way: replay them from another thread.
  std::function<void()> schedule_replay;
};

// The platform facilities the procedure reads.
struct KeyPlatform {
  platform::WindowManager& windows;
  platform::KeyboardLayout& layout;
  platform::TextAutomation& automation;
  platform::Messaging& messaging;
};

// The snapshot hand-off to the matcher, in two halves. Waking a sleeping matcher is a system
// call whose cost the keyboard procedure must not carry (it runs under the system's hook
// timeout), so the procedure only posts and the hook thread wakes from its message loop.
struct TriggerHandOff {
  // Stores the snapshot; true when the matcher may be asleep and needs `wake`.
  std::function<bool(const BufferSnapshot&)> post;
  std::function<void()> wake;

  // Both halves at once, for callers off the hook procedure.
  void send_now(const BufferSnapshot& snapshot) const {
    if (post && post(snapshot) && wake) wake();
  }
};

// A discarded buffer is kept in the history when, trimmed, it is at least 16 bytes and holds a
// space.
std::optional<std::string> typed_text_worth_keeping(std::string_view discarded);

// The low-level keyboard and mouse procedures. They run on the hook thread only; every key and
// click reaches the application unless an expansion is replacing text, when the user's keys are
// held and replayed after it (see TypedBuffer).
class KeyProcessor {
 public:
  KeyProcessor(std::shared_ptr<KeyboardState> state, KeyPlatform platform, TriggerHandOff hand_off,
               KeyObservers observers, const std::atomic<bool>& allow_secure_input,
               OwnWindowFocus& own_windows);

  platform::HookVerdict on_key(const platform::KeyEvent& event);
  platform::HookVerdict on_mouse(const platform::MouseEvent& event);

  // Empties the buffer; a discarded sentence goes to the history.
  void reset_typed_buffer();

  // The hook thread's loop, on kWakeTriggerWorker (and when it starts or ends, so that a wake
  // whose message was lost with an old queue is not owed forever).
  void run_deferred_wake();

 private:
  enum class HoldOutcome { held, passed, not_holding };

  // The window in front and its owner, read once per key: on some desktops every read is a round
  // trip to the display server, on the hook thread, ahead of the match.
  struct Front {
    platform::WindowHandle window = 0;
    platform::WindowOwner owner;
  };
  Front read_front();

  HoldOutcome hold_key(const platform::KeyEvent& event);
  bool own_window_in_front(const Front& front);
  std::optional<std::string> foreground_exe_name(const Front& front);
  bool secure_field_in_front(const Front& front, const std::optional<std::string>& exe_name);
  bool chord_key_held();
  // Tracks the modifiers the user holds, apart from the ones an injection holds meanwhile.
  void note_user_modifier(const platform::KeyEvent& event);
  bool user_chord_key_held() const;
  platform::KeyStateTable desktop_modifier_state();
  platform::KeyStateTable user_modifier_state();
  // The characters a key types with these modifiers; none for a dead key or no character.
  std::optional<std::u32string> translate(const platform::KeyEvent& event, const Front& front,
                                          const platform::KeyStateTable& key_state);
  void note_keystroke(bool is_deletion, std::optional<char32_t> ch, bool backspace, bool del,
                      platform::WindowHandle window);
  void keep_discarded(std::string_view discarded);
  // Asks the hook thread's loop to wake the matcher once this procedure has returned; wakes at
  // once when no hook thread can take the message.
  void defer_wake();

  const std::shared_ptr<KeyboardState> state_;
  KeyPlatform platform_;
  TriggerHandOff hand_off_;
  std::atomic<bool> wake_pending_{false};
  KeyObservers observers_;
  const std::atomic<bool>& allow_secure_input_;
  OwnWindowFocus& own_windows_;
  const platform::ProcessId own_pid_;

  platform::WindowHandle last_foreground_window_ = 0;  // hook thread only
  std::array<bool, 256> user_down_{};                  // hook thread only
  BufferSnapshot snapshot_;                            // hook thread only: its storage serves every key
  std::mutex exe_cache_mutex_;
  platform::WindowHandle cached_window_ = 0;
  std::string cached_exe_name_;
};

}  // namespace tavrelo::keyboard
