#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/ghost_text/ghost_state.h"
#include "services/ghost_text/ghost_suggestion.h"
#include "utils/clock.h"
#include "utils/json.h"

// What the typing monitor starts after a keystroke that expanded nothing, and after one that did.
namespace tavrelo::ghost_text {

inline constexpr std::string_view kGhostOverlayLabel = "ghost-text-overlay";
inline constexpr std::string_view kGhostSuggestionEvent = "ghost-text-suggestion";
inline constexpr std::string_view kGhostDismissEvent = "ghost-text-dismiss";
inline constexpr auto kGhostDebounce = std::chrono::milliseconds(150);

// The overlay window and the events, as the follow-ups reach them.
class GhostWindowSide {
 public:
  virtual ~GhostWindowSide() = default;
  // Shows the overlay at the bottom right without taking the keyboard; the outcome is ignored.
  virtual void show_overlay() = 0;
  // Hides the overlay when it exists.
  virtual void hide_overlay() = 0;
  virtual void emit_all(std::string_view event, const Json& payload) = 0;
};

// The running program's window side; null while the program has no windows.
std::shared_ptr<GhostWindowSide> program_ghost_window_side();

struct GhostTask {
  std::string buffer;
  std::uint64_t generation = 0;
  // The monitor's newest generation: a later keystroke or a started expansion moved it on.
  std::function<std::uint64_t()> current_generation;
};

// After the debounce, unless superseded: the suggestion shown (overlay, then the event), or a
// shown one dismissed when nothing fits any more. An answer that comes after a newer keystroke or
// a started expansion is dropped.
void run_ghost_suggestion_task(const GhostTask& task, Clock& clock, const GhostSources& sources,
                               GhostTextState& state, GhostWindowSide& windows);

// Clears the pending state, hides the overlay and tells the pages.
void dismiss_ghost_suggestion(GhostTextState& state, GhostWindowSide& windows);

}  // namespace tavrelo::ghost_text
