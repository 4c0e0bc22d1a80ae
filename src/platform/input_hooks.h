#pragma once

#include <functional>

#include "platform/keys.h"
#include "platform/message_queue.h"
#include "utils/result.h"

// Low-level keyboard and mouse hooks. A hook belongs to the message queue it was installed on and
// its procedure runs on that queue's thread, inside the queue's `wait`, `get` or `peek`. Each
// event passes the hooks from the most recently installed to the oldest, then reaches the focused
// application, unless a procedure swallows it; a desktop that only observes input lets a swallowed
// event through.
namespace tavrelo::platform {

enum class HookVerdict { pass, swallow };

using KeyboardHookProc = std::function<HookVerdict(const KeyEvent&)>;
using MouseHookProc = std::function<HookVerdict(const MouseEvent&)>;

enum class HookKind { keyboard, mouse };

class InputHooks {
 public:
  virtual ~InputHooks() = default;

  virtual Result<HookHandle> install_keyboard_hook(MessageQueue& queue, KeyboardHookProc proc) = 0;
  virtual Result<HookHandle> install_mouse_hook(MessageQueue& queue, MouseHookProc proc) = 0;
  // False when the handle is not (or no longer) installed.
  virtual bool uninstall(HookHandle hook) = 0;
  // False once the system has removed the hook (uninstalled, its queue closed, or dropped).
  virtual bool is_installed(HookHandle hook) = 0;

  // Holding the user's keys while an expansion replaces text. Where a swallowing procedure keeps
  // the key from the application (the default), `hold_keys` only runs `claim`. A desktop whose
  // hooks only observe takes the keys from the applications first: every key the applications
  // received before the hold has passed the procedures when `claim` runs, and every later one
  // reaches neither the procedures nor an application until `release_keys_if` lets them go
  // again, in order, as if typed then. Holds do not nest: a hold while one stands only runs
  // `claim`. False (no hold taken) when `claim` is false; a hold the desktop refuses (another
  // program has the keyboard) leaves the keys flowing, with one line in the log.
  virtual bool hold_keys(const std::function<bool()>& claim) { return claim(); }
  // Ends the hold when `may_release` (asked while no hold can start) is true.
  virtual void release_keys_if(const std::function<bool()>& may_release) { (void)may_release; }
  // While a window of this program asks the user for something in the middle of an expansion (the
  // input form), the keys typed there are its own: a desktop that holds keys by taking them from
  // every application lets them through from `let_held_keys_through` until `hold_keys_again`.
  // The keys held before stay held. Nothing while no hold stands.
  virtual void let_held_keys_through() {}
  virtual void hold_keys_again() {}
  // Returns once every key this program injected so far has passed the procedures (or after a
  // bound, with a line in the log), so that a procedure told to ignore them until now has seen
  // them all. Where injected keys pass the procedures before the injection returns (the default),
  // at once; a desktop that records input reports them a moment later.
  virtual void await_injected_keys() {}
};

}  // namespace tavrelo::platform
