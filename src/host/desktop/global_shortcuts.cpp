#include "host/desktop/global_shortcuts.h"

#include <memory>

namespace tavrelo::host {

Error shortcut_taken_error(const Shortcut& shortcut) {
  return Error("Shortcut " + shortcut.text() + " is already registered");
}

Status GlobalShortcuts::register_shortcut(const Shortcut& shortcut, Handler handler) {
  std::shared_ptr<ShortcutGrabber> grabber;
  {
    std::lock_guard guard(mutex_);
    if (handlers_.contains(shortcut) || taken_elsewhere_.contains(shortcut) ||
        in_transit_.contains(shortcut)) {
      return shortcut_taken_error(shortcut);
    }
    grabber = grabber_;
    if (!grabber) {
      handlers_.emplace(shortcut, std::make_shared<Handler>(std::move(handler)));
      return {};
    }
    in_transit_.insert(shortcut);
  }
  Status grabbed = grabber->grab(shortcut);
  std::lock_guard guard(mutex_);
  in_transit_.erase(shortcut);
  if (!grabbed) return grabbed;
  handlers_.emplace(shortcut, std::make_shared<Handler>(std::move(handler)));
  return {};
}

Status GlobalShortcuts::register_text(std::string_view text, Handler handler) {
  Result<Shortcut> shortcut = parse_shortcut(text);
  if (!shortcut) return Error("parse error: " + shortcut.error_text());
  return register_shortcut(*shortcut, std::move(handler));
}

Status GlobalShortcuts::unregister(const Shortcut& shortcut) {
  std::shared_ptr<ShortcutGrabber> grabber;
  {
    std::lock_guard guard(mutex_);
    if (handlers_.erase(shortcut) == 0) return Error("Shortcut " + shortcut.text() + " is not registered");
    grabber = grabber_;
    if (!grabber) return {};
    in_transit_.insert(shortcut);
  }
  release_grabs(*grabber, {shortcut});
  return {};
}

void GlobalShortcuts::unregister_all() {
  std::shared_ptr<ShortcutGrabber> grabber;
  std::vector<Shortcut> released;
  {
    std::lock_guard guard(mutex_);
    for (const auto& entry : handlers_) released.push_back(entry.first);
    handlers_.clear();
    grabber = grabber_;
    if (!grabber) return;
    in_transit_.insert(released.begin(), released.end());
  }
  release_grabs(*grabber, released);
}

void GlobalShortcuts::release_grabs(ShortcutGrabber& grabber, const std::vector<Shortcut>& shortcuts) {
  for (const Shortcut& shortcut : shortcuts) grabber.ungrab(shortcut);
  std::lock_guard guard(mutex_);
  for (const Shortcut& shortcut : shortcuts) in_transit_.erase(shortcut);
}

void GlobalShortcuts::set_grabber(std::shared_ptr<ShortcutGrabber> grabber) {
  std::lock_guard guard(mutex_);
  grabber_ = std::move(grabber);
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
