#include "keyboard/own_windows.h"

namespace tavrelo::keyboard {

void OwnWindowFocus::gained(std::string_view label) {
  if (label == "floating-icon") return;
  std::lock_guard lock(mutex_);
  labels_.emplace(label);
}

void OwnWindowFocus::lost(std::string_view label) {
  std::lock_guard lock(mutex_);
  if (const auto it = labels_.find(label); it != labels_.end()) labels_.erase(it);
}

bool OwnWindowFocus::empty() const {
  std::lock_guard lock(mutex_);
  return labels_.empty();
}

void OwnWindowFocus::clear_if_not_empty() {
  std::lock_guard lock(mutex_);
  labels_.clear();
}

OwnWindowFocus& focused_own_windows() {
  static OwnWindowFocus focus;
  return focus;
}

}  // namespace tavrelo::keyboard
