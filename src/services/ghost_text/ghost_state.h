#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

// The suggestion on screen, kept for a later accept.
namespace tavrelo::ghost_text {

struct GhostSuggestion {
  std::string text;  // the snippet's whole text, not evaluated
  std::string uuid;

  bool operator==(const GhostSuggestion&) const = default;
};

// Two slots each behind its own lock, taken one at a time (text first), and the shown flag.
class GhostTextState {
 public:
  // Replaces the pending suggestion and sets the shown flag.
  void store(const GhostSuggestion& suggestion);
  // Clears the shown flag, then empties the text and the uuid.
  void clear();
  // For an accept: none while not shown; otherwise the pending pair (none when either part is
  // empty), and the state is emptied either way.
  std::optional<GhostSuggestion> take();
  bool active() const { return shown_.load(); }

 private:
  std::mutex text_mutex_;
  std::optional<std::string> text_;
  std::mutex uuid_mutex_;
  std::optional<std::string> uuid_;
  std::atomic<bool> shown_{false};
};

GhostTextState& ghost_text_state();

}  // namespace tavrelo::ghost_text
