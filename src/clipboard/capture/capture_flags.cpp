#include "clipboard/capture/capture_flags.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace tavrelo::clipboard {

namespace {

struct OwnWrites {
  std::mutex mutex;
  std::array<std::uint32_t, kRememberedOwnWrites> sequences{};
  std::size_t next = 0;
  std::size_t count = 0;
};

OwnWrites& own_writes() {
  static OwnWrites writes;
  return writes;
}

}  // namespace

std::atomic<bool>& clipboard_self_write() {
  static std::atomic<bool> flag{false};
  return flag;
}

std::atomic<bool>& injection_active() {
  static std::atomic<bool> flag{false};
  return flag;
}

void note_own_clipboard_write(std::uint32_t sequence_number) {
  auto& writes = own_writes();
  std::lock_guard guard(writes.mutex);
  writes.sequences[writes.next] = sequence_number;
  writes.next = (writes.next + 1) % kRememberedOwnWrites;
  writes.count = std::min<std::size_t>(writes.count + 1, kRememberedOwnWrites);
}

bool is_own_clipboard_write(std::uint32_t sequence_number) {
  auto& writes = own_writes();
  std::lock_guard guard(writes.mutex);
  return std::find(writes.sequences.begin(), writes.sequences.begin() + writes.count, sequence_number) !=
         writes.sequences.begin() + writes.count;
}

void forget_own_clipboard_writes() {
  auto& writes = own_writes();
  std::lock_guard guard(writes.mutex);
  writes.next = 0;
  writes.count = 0;
}

}  // namespace tavrelo::clipboard
