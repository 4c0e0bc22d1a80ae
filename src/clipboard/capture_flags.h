#pragma once

#include <atomic>
#include <cstdint>

// How the program keeps the clipboard monitor from recording its own clipboard writes.
namespace tavrelo::clipboard {

// Raised around a silent clipboard write (the silent text write, the paste queue, the vault's
// auto-clear).
std::atomic<bool>& clipboard_self_write();
// Raised by the injectors for the whole of an injection.
std::atomic<bool>& injection_active();

// The flags alone cannot cover the monitor's debounce: a change is handled 150 ms after it
// happened, when a 30 ms flag is long down. So every own write also records the clipboard
// sequence number it produced, and the monitor skips a change whose sequence number is recorded.
void note_own_clipboard_write(std::uint32_t sequence_number);
bool is_own_clipboard_write(std::uint32_t sequence_number);
// Sequence numbers belong to one clipboard: a new (simulated) desktop starts them again.
void forget_own_clipboard_writes();
// Either flag is up.
bool capture_suppressed();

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
