#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace tavrelo::keyboard {

// The labels of the program's own windows that hold keyboard focus. The window-event handler
// adds a label on focus (not "floating-icon") and removes it on blur; the keyboard procedure
// clears a set it finds stale.
class OwnWindowFocus {
 public:
  void gained(std::string_view label);
  void lost(std::string_view label);
  bool empty() const;
  // Clears the set unless it became empty meanwhile.
  void clear_if_not_empty();

 private:
  mutable std::mutex mutex_;
  std::set<std::string, std::less<>> labels_;
};

OwnWindowFocus& focused_own_windows();

}  // namespace tavrelo::keyboard
