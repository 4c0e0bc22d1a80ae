#pragma once

// Room src/trigger: keyword matching, built-in triggers. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "keyboard/expansion_slots.h"
#include "trigger/prepared_snippets.h"
#include "trigger/trigger_environment.h"

namespace tavrelo::trigger {

// The delays and switches the monitor reads on every snapshot.
struct MonitorSettings {
  std::uint64_t settle_delay_ms = 20;
  std::uint64_t retry_delay_ms = 150;
  bool smart_shorthand_enabled = false;
  std::string smart_shorthand_trigger = "--";
  bool companion_enabled = false;
};

// Decides for each buffer snapshot whether it ends with something to expand: the built-in
// password and PIN triggers, the vault's one-time-code trigger, the smart-shorthand rewrite and
// the snippet keywords, in that order; the first that matches starts its expansion task.
// Runs on the trigger worker's thread, one snapshot at a time.
class TypingMonitor {
 public:
  TypingMonitor(TriggerEnvironment& environment, ExpansionStarter& starter, TriggerServices services,
                keyboard::ExpansionSlots& slots, std::function<MonitorSettings()> settings);

  // Called by one thread at a time (the trigger worker).
  void process_typed_text(const keyboard::BufferSnapshot& snapshot);

  std::uint64_t ghost_generation() const { return ghost_generation_.load(); }

 private:
  // One snapshot's pass through the tests.
  struct Pass {
    const keyboard::BufferSnapshot& snapshot;
    MonitorSettings settings;
    std::string app;
    std::optional<std::string> claimed = std::nullopt;  // typed-ahead text once the buffer was claimed
  };
  enum class Outcome { no_match, handled };

  Outcome try_password(Pass& pass);
  Outcome try_one_time_code(Pass& pass);
  Outcome try_smart_shorthand(Pass& pass);
  Outcome try_snippets(Pass& pass, const PreparedSnippetsHandle& snippets);
  // The worker matches only the newest snapshot; a keyword completed in one it dropped would be
  // lost. When the buffer has only grown since the last snapshot, the states in between (the
  // newest text less its last characters) are tested for snippet keywords, oldest first.
  Outcome catch_up(const Pass& newest, std::uint64_t skipped, const PreparedSnippetsHandle& snippets);
  // On the first pass over a new set the full snippets read for the one before are dropped.
  void follow_snapshot(const PreparedSnippetsHandle& snippets);
  // A matched snippet in full, read from the database once per snapshot: the snippets a person
  // types again and again cost no read on the way to their expansion.
  Result<snippets::Snippet> full_snippet(const std::string& uuid);
  // Sound, buffer claim, settle delay, then a slot with one retry; on success the listener is
  // disarmed and the typed-ahead text returned. None when the match was stale or dropped.
  std::optional<std::string> hand_off(Pass& pass, std::string_view kind, const std::string& drop_message);
  bool claim(Pass& pass);
  void release_unused_claim(Pass& pass);
  static bool is_ai_prompt_group(const PreparedSnippets& snippets,
                                 const std::optional<std::string>& group_id);

  TriggerEnvironment& environment_;
  ExpansionStarter& starter_;
  TriggerServices services_;
  keyboard::ExpansionSlots& slots_;
  std::function<MonitorSettings()> settings_;
  std::atomic<std::uint64_t> ghost_generation_{0};
  // Where the last snapshot left the buffer. Starts as the buffer was created: keywords typed
  // before the worker's first pass (it may start late on a busy machine) are caught up as well.
  std::uint64_t seen_appended_chars_ = 0;
  PreparedSnippetsHandle followed_;  // the set the full snippets below belong to
  std::unordered_map<std::string, snippets::Snippet> full_snippets_;
};

// The one-time-code trigger's marker, "mfa-" unless changed.
std::string mfa_trigger_prefix();
void set_mfa_trigger_prefix(std::string prefix);

}  // namespace tavrelo::trigger
