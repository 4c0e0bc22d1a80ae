#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"
#include "utils/clock.h"
#include "utils/result.h"

// History entries lined up by the user and pasted one per request into the application they
// work in.
namespace tavrelo::clipboard {

inline constexpr std::string_view kQueueFinishedEvent = "queue-finished";
inline constexpr std::string_view kQueuedEntryNotFound = "Clipboard entry not found";
inline constexpr std::string_view kPasteFailedPrefix = "Paste failed: ";
inline constexpr std::string_view kPasteTargetLost =
    "The window to paste into could not be brought back; nothing was pasted";

// Entry ids in paste order; duplicates are kept and ids are not checked against the history.
// Every member takes the one lock only for its own moment, so two paste steps never take the
// same id.
class PasteQueue {
 public:
  void replace(std::vector<std::int64_t> ids);
  std::vector<std::int64_t> queued() const;
  void clear();
  std::optional<std::int64_t> take_first();
  void put_back_first(std::int64_t id);
  std::size_t remaining() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::int64_t> ids_;
};

// The process's queue; empty at every start.
PasteQueue& paste_queue_state();

// What one paste step reaches outside the history.
struct PasteStepServices {
  platform::Clipboard& clipboard;
  // Focus back to the window the program was opened over; false when that window could not be
  // brought back (closed, or kept from the front). True when nothing was remembered.
  std::function<bool()> restore_previous_foreground;
  // Releases the user's modifiers, presses Ctrl+V, releases all modifiers; must not wait for it.
  std::function<void()> start_paste_chord;
  // Times the pauses that let the clipboard settle before and after the write.
  Clock& clock;
};

// Pastes the first queued entry. True when nothing is left to paste afterwards (also for an empty
// queue, which does nothing else); the step that empties the queue tells the pages
// ("queue-finished"). The entry is put on the clipboard as the program's own write, so the history
// neither records it nor counts it as a copy, and its use is counted.
// Errors: the database's text; "Clipboard entry not found" (the id is consumed); "Paste failed: "
// and the clipboard's error (consumed); a remembered window that cannot be brought back gets
// nothing and keeps its id at the front. An image that cannot be decoded is skipped: no paste, no
// use counted.
Result<bool> paste_next_queued_entry(PasteQueue& queue, const PasteStepServices& services);

}  // namespace tavrelo::clipboard
