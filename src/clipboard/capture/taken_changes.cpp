#include "clipboard/capture/taken_changes.h"

#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "clipboard/capture/capture_flags.h"

namespace tavrelo::clipboard {

namespace {

// Each is recorded as soon as the monitor hears of the write that replaced it: a few at most.
constexpr std::size_t kMaxReplacedCopies = 16;

struct TakenChanges {
  std::mutex mutex;
  // Changes are taken in the order they happen, and a content is read only while the clipboard
  // holds it: the newest taken number is the only one that can come up again.
  std::optional<std::uint32_t> newest;
  bool accepting = false;
  std::deque<ClipboardSnapshot> replaced;
};

TakenChanges& taken_changes() {
  static TakenChanges changes;
  return changes;
}

// One of the program's own writes, or the change taken last.
bool known_locked(const TakenChanges& changes, std::uint32_t sequence) {
  return changes.newest == sequence || is_own_clipboard_write(sequence);
}

bool claim_locked(TakenChanges& changes, std::uint32_t sequence) {
  if (known_locked(changes, sequence)) return false;
  changes.newest = sequence;
  return true;
}

}  // namespace

bool claim_clipboard_change(std::uint32_t sequence) {
  auto& changes = taken_changes();
  std::lock_guard guard(changes.mutex);
  return claim_locked(changes, sequence);
}

bool is_new_clipboard_change(std::uint32_t sequence, bool taken_ones_too) {
  if (!taken_ones_too) return !is_own_clipboard_write(sequence);
  auto& changes = taken_changes();
  std::lock_guard guard(changes.mutex);
  return !known_locked(changes, sequence);
}

void pass_over_clipboard_change(std::uint32_t sequence) {
  auto& changes = taken_changes();
  std::lock_guard guard(changes.mutex);
  changes.newest = sequence;
}

void accept_replaced_copies(bool accept) {
  auto& changes = taken_changes();
  std::lock_guard guard(changes.mutex);
  changes.accepting = accept;
  if (!accept) changes.replaced.clear();
}

void keep_copy_before_replacing(platform::Clipboard& clipboard, platform::ClipboardSession& session) {
  auto& changes = taken_changes();
  {
    std::lock_guard guard(changes.mutex);
    if (!changes.accepting || !claim_locked(changes, clipboard.sequence_number())) return;
  }
  // Read outside the lock: the session keeps the content from changing meanwhile.
  ClipboardSnapshot copy = read_clipboard_snapshot(clipboard, session);
  std::lock_guard guard(changes.mutex);
  if (changes.replaced.size() == kMaxReplacedCopies) changes.replaced.pop_front();
  changes.replaced.push_back(std::move(copy));
}

std::vector<ClipboardSnapshot> take_replaced_copies() {
  auto& changes = taken_changes();
  std::lock_guard guard(changes.mutex);
  std::vector<ClipboardSnapshot> copies(std::make_move_iterator(changes.replaced.begin()),
                                        std::make_move_iterator(changes.replaced.end()));
  changes.replaced.clear();
  return copies;
}

bool replaced_copies_waiting() {
  auto& changes = taken_changes();
  std::lock_guard guard(changes.mutex);
  return !changes.replaced.empty();
}

void forget_taken_changes() {
  auto& changes = taken_changes();
  std::lock_guard guard(changes.mutex);
  changes.newest.reset();
  changes.replaced.clear();
}

}  // namespace tavrelo::clipboard
