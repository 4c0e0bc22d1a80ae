#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "host/server/event_fd.h"
#include "host/desktop/global_shortcuts.h"
#include "host/x11/shortcut_keysyms.h"
#include "host/x11/xlib.h"
#include "utils/result.h"

namespace tavrelo::host::x11 {

// Global shortcuts on an X11 desktop: a passive key grab on the root window for each shortcut,
// in every lock-key variant, on a connection and thread of its own. Grabbed keys reach the sink
// on that thread: one press when the key goes down (its auto-repeat is ignored) and one release.
// A change of the keyboard mapping moves the grabs to the chords' new keys.
//
// A lost connection is logged once; from then on grabs fail and no key arrives.
class X11ShortcutGrabs final : public ShortcutGrabber {
 public:
  using KeySink = std::function<void(const Shortcut& shortcut, ShortcutState state)>;

  // Connects to `display_name` (empty: $DISPLAY).
  static Result<std::shared_ptr<X11ShortcutGrabs>> open(const std::string& display_name, KeySink sink);

  // Releases every grab and closes the connection.
  ~X11ShortcutGrabs() override;
  X11ShortcutGrabs(const X11ShortcutGrabs&) = delete;
  X11ShortcutGrabs& operator=(const X11ShortcutGrabs&) = delete;

  // Fails with `shortcut_taken_error` when another X client holds any variant of the chord.
  Status grab(const Shortcut& shortcut) override;
  void ungrab(const Shortcut& shortcut) override;

  bool connection_lost() const { return lost_; }

 private:
  struct KeyGrab {
    KeyCode keycode = 0;
    unsigned state = 0;
    bool operator==(const KeyGrab&) const = default;
  };
  struct DisplayCloser {
    void operator()(Display* display) const;
  };
  using Task = std::function<void()>;

  X11ShortcutGrabs(std::unique_ptr<Display, DisplayCloser> display, EventFd wake, KeySink sink);

  // Runs `task` on the X thread and waits for it; once the thread has ended the task never runs.
  void run_on_x_thread(Task task);
  void serve();
  bool run_queued_tasks();
  void handle_event(const XEvent& event);
  bool is_repeat_release(const XKeyEvent& released);
  // Where the chord sits on the keyboard now, with `masks` as the modifier bits.
  Result<KeyGrab> key_grab_of(const Shortcut& shortcut, const ModifierMasks& masks) const;
  Status grab_on_x_thread(const Shortcut& shortcut);
  void ungrab_on_x_thread(const Shortcut& shortcut);
  void follow_keyboard_mapping(XMappingEvent mapping);
  void release_all_on_x_thread();
  static void on_connection_lost(Display* display, void* self);

  std::unique_ptr<Display, DisplayCloser> display_;
  const EventFd wake_;
  const KeySink sink_;
  ModifierMasks masks_;
  std::atomic<bool> lost_ = false;

  std::mutex mutex_;
  std::deque<Task> tasks_;
  bool stopping_ = false;
  bool serving_ = true;
  std::thread::id x_thread_id_;

  // Only the X thread touches these.
  std::map<Shortcut, KeyGrab> grabs_;
  std::optional<std::pair<KeyCode, Shortcut>> held_;

  std::thread thread_;
};

// Opens the grabs on `display_name` and sets them as the grabber of `shortcuts`, which alone
// holds them: they end with it, before its handlers do. Set before registering any shortcut.
Status grab_global_shortcuts_on_x11(GlobalShortcuts& shortcuts, const std::string& display_name);

}  // namespace tavrelo::host::x11
