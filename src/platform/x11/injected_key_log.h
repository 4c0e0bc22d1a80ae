#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/keys.h"
#include "utils/clock.h"

namespace tavrelo::platform::x11 {

// One key event the injection sent and what the hooks report for it: usually one event as the
// program's record described it; none for a helper key (the Shift of a typed character); two
// for a character sent as a surrogate pair.
struct SentKey {
  std::uint8_t keycode = 0;
  bool down = true;
  std::vector<KeyEvent> reports;
  // A key of the user's, held back and given to the application now: reported as the user's.
  bool users = false;
  // Such a key given back through a spare code: the key code it stands for.
  std::uint8_t as_keycode = 0;
};

// What the recording should report for a key event the injection sent.
struct SentReport {
  std::vector<KeyEvent> reports;
  bool users = false;
  std::uint8_t as_keycode = 0;
};

// The keys the injection sent that the recording has not seen yet, oldest first. X marks no
// event as injected, so a recorded event that matches the oldest entry is taken as ours; releases
// before it that the server dropped (of keys that were not down) are passed over, and so are
// keys given back to the application after a hold.
class InjectedKeyLog {
 public:
  InjectedKeyLog(std::shared_ptr<Clock> clock, Clock::Duration expiry);

  // One call for the keys of one request batch: the server handles them without another client's
  // request between.
  void push(std::vector<SentKey> keys);
  // The reports of the oldest entry when it is this key event, or when only releases come before
  // it (dropping entries older than the expiry first); nothing for a key the injection did not send.
  std::optional<SentReport> match(std::uint8_t keycode, bool down);
  // Whether `match` would take this key event from the batch its last match came from. While the
  // program holds the keyboard, none of the user's keys comes between two keys of one batch: the
  // event is ours even when a key the grab took has the same code, direction and millisecond.
  bool continues_batch(std::uint8_t keycode, bool down);
  // Returns once the recording has matched every key press of the injection's pushed so far (the
  // user's keys given back aside), or after `bound`; false when the bound ended it.
  bool await_presses_matched(Clock::Duration bound);

 private:
  struct Entry {
    SentKey key;
    Clock::SteadyTime sent_at;
    std::uint64_t sequence;
    std::uint64_t batch;
  };

  // The entry `match` would take, or the end when a press of ours comes first.
  std::deque<Entry>::iterator find_locked(std::uint8_t keycode, bool down);

  const std::shared_ptr<Clock> clock_;
  const Clock::Duration expiry_;
  std::mutex mutex_;
  std::condition_variable matched_;
  std::deque<Entry> entries_;
  std::uint64_t pushed_ = 0;  // the sequence of the newest entry
  std::uint64_t batches_ = 0;
  std::optional<std::uint64_t> last_matched_batch_;
};

}  // namespace tavrelo::platform::x11
