#include "host/global_shortcuts.h"

#include <memory>

namespace tavrelo::host {

Status GlobalShortcuts::register_shortcut(const Shortcut& shortcut, Handler handler) {
  std::lock_guard guard(mutex_);
  if (handlers_.contains(shortcut) || taken_elsewhere_.contains(shortcut)) {
    return Error("Shortcut " + shortcut.text() + " is already registered");
  }
  handlers_.emplace(shortcut, std::make_shared<Handler>(std::move(handler)));
  return {};
}

Status GlobalShortcuts::register_text(std::string_view text, Handler handler) {
  Result<Shortcut> shortcut = parse_shortcut(text);
  if (!shortcut) return Error("parse error: " + shortcut.error_text());
  return register_shortcut(*shortcut, std::move(handler));
}

Status GlobalShortcuts::unregister(const Shortcut& shortcut) {
  std::lock_guard guard(mutex_);
  if (handlers_.erase(shortcut) == 0) return Error("Shortcut " + shortcut.text() + " is not registered");
  return {};
}

void GlobalShortcuts::unregister_all() {
  std::lock_guard guard(mutex_);
  handlers_.clear();
}

bool GlobalShortcuts::is_registered(const Shortcut& shortcut) const {
  std::lock_guard guard(mutex_);
  return handlers_.contains(shortcut);
}

std::vector<Shortcut> GlobalShortcuts::registered() const {
  std::lock_guard guard(mutex_);
  std::vector<Shortcut> result;
  for (const auto& entry : handlers_) result.push_back(entry.first);
  return result;
}

bool GlobalShortcuts::press(const Shortcut& shortcut) {
  return deliver(shortcut, ShortcutState::pressed);
}

bool GlobalShortcuts::release(const Shortcut& shortcut) {
  return deliver(shortcut, ShortcutState::released);
}

void GlobalShortcuts::set_taken_elsewhere(const Shortcut& shortcut, bool taken) {
  std::lock_guard guard(mutex_);
  if (taken) {
    taken_elsewhere_.insert(shortcut);
  } else {
    taken_elsewhere_.erase(shortcut);
  }
}

bool GlobalShortcuts::deliver(const Shortcut& shortcut, ShortcutState state) {
  std::shared_ptr<Handler> handler;
  {
    std::lock_guard guard(mutex_);
    auto it = handlers_.find(shortcut);
    if (it == handlers_.end()) return false;
    handler = it->second;
  }
  (*handler)(ShortcutEvent{shortcut, state});
  return true;
}

}  // namespace tavrelo::host
