#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace tavrelo::keyboard {

// What one key does to the typed text.
struct KeyEffect {
  enum class Kind { append, backspace, reset };
  Kind kind = Kind::append;
  std::string text;  // append: the characters, UTF-8
  // Typed in another window than the key before: the text starts anew there first.
  bool starts_anew = false;
};

// A copy of the buffer taken right after characters were added, with the counters that tell
// whether the buffer has only grown since.
struct BufferSnapshot {
  std::string text;
  std::uint64_t appended_chars = 0;  // characters added since the buffer was created
  std::uint64_t epoch = 0;           // changes other than appending (reset, backspace, claim)
  std::uint64_t epoch_began_at = 0;  // `appended_chars` when this epoch began
};

// A user key held back while an expansion replaces text: the records that send it again and what
// it does to the typed text.
struct HeldKey {
  platform::VirtualKey vk = 0;
  std::vector<platform::InputRecord> replay;
  KeyEffect effect;
  // Already in the application (a desktop that cannot hold keys back let it through): the
  // expansion's erase takes it too before it is typed again.
  bool delivered = false;
};

// One replayed key: the records to send, the buffer snapshot when it added characters, and a
// text the buffer discarded (Enter, a navigation key, a chord).
struct ReplayStep {
  std::vector<platform::InputRecord> records;
  std::optional<BufferSnapshot> snapshot;
  std::optional<std::string> discarded;
};

// Sends one replayed key's records to the foreground application.
using ReplaySend = std::function<void(const std::vector<platform::InputRecord>& records)>;

// The rolling buffer of what the user typed last, at most 200 bytes of UTF-8 cut at character
// boundaries, and the gate that holds the user's keys while an expansion erases and injects.
//
// Holding is what keeps fast typing intact: a key pressed between a match and the end of its
// injection would otherwise land in the middle of the erase or before the expansion. Held keys
// are replayed, in order, right after the expansion; characters that reached the application
// after the keyword but before the hold are erased with it and typed again after it.
class TypedBuffer {
 public:
  static constexpr std::size_t kMaxBytes = 200;
  // More held keys than this pass through instead (a long-running expansion).
  static constexpr std::size_t kMaxHeldKeys = 256;

  TypedBuffer();

  // Appends characters, dropping whole characters from the front past kMaxBytes.
  BufferSnapshot append(std::string_view chars);
  // The same, filling `into` in place: a caller that keeps one snapshot allocates nothing per key.
  void append(std::string_view chars, BufferSnapshot& into);
  void remove_last_char();
  // Empties the buffer and returns what it held.
  std::string take();
  std::string text() const;
  std::size_t size() const;

  // At a match on `snapshot`: empties the buffer and holds the user's keys until `release`. The
  // characters added after the snapshot (already in the application, after the keyword) are
  // returned: the expansion erases them and `release` types them again. None when the buffer
  // changed otherwise since the snapshot (Backspace, a reset): the match is stale and nothing
  // is held.
  std::optional<std::string> claim(const BufferSnapshot& snapshot);
  // Ends one claim. `retype` (the claim's typed-ahead characters when the expansion erased them,
  // else empty) goes before the held keys.
  void end_claim(std::string_view retype);
  // At the erase: the characters of the held keys that had already reached the application, which
  // the erase removes with the keyword (they are typed again with the other held keys). Such keys
  // pass from then on until the next claim: they land after the erase. A claim that ends without
  // taking them (nothing erased) drops those keys instead of typing them twice.
  // None when an edit reached the application since the claim (see note_delivered_edit): the
  // keyword is no longer where the erase would go, so the expansion must leave the text alone.
  std::optional<std::size_t> take_delivered_chars();
  // Replaying is one caller's job at a time: false while another replays.
  bool begin_replay();
  // The next held key, applied to the buffer and handed to `send`. None (and the replay ends)
  // once no key is held or a new claim holds them for its own expansion. Each step is sent and
  // matched before the next, so a keyword completed among the held keys expands in turn.
  // A claim waits while a step is between the buffer and `send`: it counts the key as typed
  // ahead, already in the application, so the expansion's erase must not overtake it.
  std::optional<ReplayStep> next_replay_step(const ReplaySend& send = {});

  // --- the keyboard procedure's side
  // Held for the whole of one key: a claim comes before the key (which is then held) or after
  // it (which then counts as typed ahead, already on its way to the application), never while
  // the key is between the hold decision and the buffer.
  [[nodiscard]] std::unique_lock<std::mutex> begin_key();
  // True while keys are held: a claim is open, keys wait for replay, or replayed keys have not
  // passed yet.
  bool holding() const;
  // False (nothing kept) when not holding or the hold is full, or for a delivered key once the
  // erase has taken the delivered characters.
  bool hold(HeldKey key);
  // A key that is no character (Enter, a caret move, a deletion, a chord) reached the application
  // after a claim's keyword and before its erase: erasing would take that edit instead.
  void note_delivered_edit();
  // A key-down carrying kReplayMark: counted off.
  bool consume_replayed();
  // A key-up whose key-down was held: swallowed with it.
  bool take_held_key_up(platform::VirtualKey vk);
  // Keys are waiting that no running replay will send (they arrived as the last one ended).
  bool needs_replay_round() const;
  // A claim is open or keys wait for their replay: the keys the desktop holds must stay held.
  bool claimed_or_waiting() const;

  // For a watchdog that looks now and then: true when keys have been held since its last look
  // (`last_progress`, updated) with no claim open, no replay running and nothing having moved: a
  // replayed key whose report never came back would hold every later key for good. The keys
  // still to come are then no longer waited for, and the held ones need a replay round.
  bool release_stalled_hold(std::uint64_t& last_progress);

 private:
  BufferSnapshot snapshot_locked() const;
  void reserve_text_locked();
  void grow_locked(std::string_view chars);
  void apply_locked(const KeyEffect& effect, ReplayStep& out);
  void begin_epoch_locked();
  bool holding_locked() const { return claims_ > 0 || replay_pending_ > 0 || !held_.empty(); }

  // Claims wait on it while a key is handled or a replayed key goes out; taken before `mutex_`.
  std::mutex claim_gate_;
  mutable std::mutex mutex_;
  std::string text_;
  std::uint64_t appended_chars_ = 0;
  std::uint64_t epoch_ = 0;
  std::uint64_t epoch_began_at_ = 0;
  std::uint32_t claims_ = 0;
  // Counts every step a hold takes towards its end: claims begun and ended, keys replayed and seen.
  std::uint64_t progress_ = 0;
  std::uint64_t replay_pending_ = 0;
  bool replaying_ = false;
  // Delivered keys are held from a claim until its erase takes their characters.
  bool holds_delivered_ = false;
  std::size_t delivered_chars_ = 0;
  bool delivered_edit_ = false;
  std::deque<HeldKey> held_;
  std::multiset<platform::VirtualKey> held_down_;
};

// Marks the records of replayed keys, so that the keyboard procedure can tell them from the
// expansion's own input still on its way.
inline constexpr std::uint64_t kReplayMark = 0x54415652'45504C59ull;

// Records that type `text` as Unicode key events (two per UTF-16 unit, surrogate pairs in order).
std::vector<platform::InputRecord> unicode_records(std::string_view text);

}  // namespace tavrelo::keyboard
