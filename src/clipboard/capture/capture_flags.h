#pragma once

#include <atomic>
#include <cstdint>

// How the program keeps the clipboard history from recording its own clipboard writes.
namespace tavrelo::clipboard {

// Raised around a silent clipboard write (the silent text write, the paste queue, the vault's
// auto-clear).
std::atomic<bool>& clipboard_self_write();
// Raised by the injectors for the whole of an injection.
std::atomic<bool>& injection_active();

// The flags say that such a write is under way, not which clipboard change is ours: another
// program may copy meanwhile, and the monitor handles a change 150 ms after it happened. So every
// own write records the clipboard sequence number it produced, and the history skips exactly
// those changes.
// Own writes come a few at a time (a paste writes and later restores); the last ones are kept.
inline constexpr std::uint32_t kRememberedOwnWrites = 16;
void note_own_clipboard_write(std::uint32_t sequence_number);
bool is_own_clipboard_write(std::uint32_t sequence_number);
// Sequence numbers belong to one clipboard: a new (simulated) desktop starts them again.
void forget_own_clipboard_writes();

// Raises a flag for its own lifetime.
class ScopedCaptureFlag {
 public:
  explicit ScopedCaptureFlag(std::atomic<bool>& flag) : flag_(flag) { flag_.store(true); }
  ~ScopedCaptureFlag() { flag_.store(false); }
  ScopedCaptureFlag(const ScopedCaptureFlag&) = delete;
  ScopedCaptureFlag& operator=(const ScopedCaptureFlag&) = delete;

 private:
  std::atomic<bool>& flag_;
};

}  // namespace tavrelo::clipboard
