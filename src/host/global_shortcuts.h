#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "host/shortcut.h"
#include "utils/result.h"

namespace tavrelo::host {

enum class ShortcutState { pressed, released };

struct ShortcutEvent {
  Shortcut shortcut;
  ShortcutState state;
};

// System-wide key combinations and their handlers. Handlers run on the thread that delivers the
// key event (here: the caller of `press`/`release`), outside the service's lock, so a handler
// may register or unregister shortcuts.
class GlobalShortcuts {
 public:
  using Handler = std::function<void(const ShortcutEvent&)>;

  // Fails when the combination is registered already, by us or by another application.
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

 private:
  bool deliver(const Shortcut& shortcut, ShortcutState state);

  mutable std::mutex mutex_;
  std::map<Shortcut, std::shared_ptr<Handler>> handlers_;
  std::set<Shortcut> taken_elsewhere_;
};

}  // namespace tavrelo::host
