#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "host/desktop/shortcut.h"
#include "utils/result.h"

namespace tavrelo::host {

enum class ShortcutState { pressed, released };

struct ShortcutEvent {
  Shortcut shortcut;
  ShortcutState state;
};

// Holds key combinations for us on a real desktop. A grab that another application holds
// already fails with `shortcut_taken_error`. Calls may come from the thread that delivers the
// key events, i.e. from inside a handler.
class ShortcutGrabber {
 public:
  virtual ~ShortcutGrabber() = default;
  virtual Status grab(const Shortcut& shortcut) = 0;
  virtual void ungrab(const Shortcut& shortcut) = 0;
};

// "Shortcut <text> is already registered": the combination is ours already or another
// application's.
Error shortcut_taken_error(const Shortcut& shortcut);

// System-wide key combinations and their handlers. Handlers run on the thread that delivers the
// key event (here: the caller of `press`/`release`), outside the service's lock, so a handler
// may register or unregister shortcuts.
class GlobalShortcuts {
 public:
  using Handler = std::function<void(const ShortcutEvent&)>;

  // Fails when the combination is registered already, by us or by another application (the
  // grabber, when one is set, asks the desktop).
  Status register_shortcut(const Shortcut& shortcut, Handler handler);
  // Parses `text` first; a text that does not parse fails with "parse error: " + the description.
  Status register_text(std::string_view text, Handler handler);
  Status unregister(const Shortcut& shortcut);
  void unregister_all();
  bool is_registered(const Shortcut& shortcut) const;
  std::vector<Shortcut> registered() const;

  // Simulated desktop: the user presses or releases the combination. Returns false when no
  // handler of ours is registered for it.
  bool press(const Shortcut& shortcut);
  bool release(const Shortcut& shortcut);

  // Simulated desktop: another application holds (or frees) the combination.
  void set_taken_elsewhere(const Shortcut& shortcut, bool taken);

  // A real desktop's key grabs; set it before registering. Null leaves the model headless.
  void set_grabber(std::shared_ptr<ShortcutGrabber> grabber);

 private:
  bool deliver(const Shortcut& shortcut, ShortcutState state);
  // Releases the grabs outside the lock, then lets the combinations be registered again.
  void release_grabs(ShortcutGrabber& grabber, const std::vector<Shortcut>& shortcuts);

  mutable std::mutex mutex_;
  std::map<Shortcut, std::shared_ptr<Handler>> handlers_;
  std::set<Shortcut> taken_elsewhere_;
  // Combinations being grabbed or released right now: the grabber runs outside the lock, since
  // it may deliver keys (and so take the lock) while it works.
  std::set<Shortcut> in_transit_;
  // Last, so that it ends first: a grabber may deliver keys until it has stopped.
  std::shared_ptr<ShortcutGrabber> grabber_;
};

}  // namespace tavrelo::host
