#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "window_model/main_thread.h"
#include "window_model/window_registry.h"
#include "popups/eviction_safety.h"
#include "utils/clock.h"
#include "utils/threads/runtime.h"

// Closes a hidden window once it has stayed hidden for its label's idle time; a later show
// cancels the pending close. Every request carries a generation, so a timer overtaken by a newer
// request, a cancellation or the quit does nothing when it fires. The checks run on the timer and
// again on the main thread right before the window goes.
namespace tavrelo::magic_menu {

enum class EvictionClass {
  // Closed whenever the time is up and the window is still hidden and unfocused.
  unconditional,
  // Additionally only while the gate allows it, checked when scheduled and when the time is up.
  gated,
};

struct EvictionRule {
  std::string_view label;  // the static label text the request resolved to
  EvictionClass eviction_class;
  std::chrono::seconds timeout;
};

// The rule of an evictable label (compared exactly); none for a label that is never evicted.
std::optional<EvictionRule> eviction_rule(std::string_view label);

class IdleEviction {
 public:
  // Whether no input-form session is pending: the gate of "input-modal". The windows whose pages
  // report ("main", "ai-creator-menu") are gated by their reports in `safety`.
  using Gate = std::function<bool(std::string_view label)>;

  // The timers run on `runtime` (timed by its clock); the close runs on `main_thread`. Destroy
  // this before the registry, the main thread and `safety`.
  IdleEviction(host::WindowRegistry& windows, host::MainThread& main_thread, runtime::Runtime& runtime,
               EvictionSafety& safety, Gate input_session_gate);
  ~IdleEviction();
  IdleEviction(const IdleEviction&) = delete;
  IdleEviction& operator=(const IdleEviction&) = delete;

  enum class GateCheck {
    on_schedule_and_expiry,
    // For the hide that ends the very session the gate waits for: it is still pending at that
    // moment, and the check at expiry still guards any later one.
    on_expiry_only,
  };

  // Starts or restarts the label's idle timer; labels that are never evicted are ignored
  // silently, and nothing is scheduled once the program is quitting.
  void schedule(std::string_view label, GateCheck check = GateCheck::on_schedule_and_expiry);
  // Removes the label's pending close, if any, and stops its timer; `reason` is only logged.
  void cancel(std::string_view label, std::string_view reason);
  // Empties the table and stops every timer (the quit, after raising the quitting flag).
  void cancel_all(std::string_view reason);
  bool is_pending(std::string_view label) const;

  // The eviction gate: the input-form session for "input-modal", the pages' reports for "main"
  // and "ai-creator-menu", true for every other label.
  bool is_safe_to_evict(std::string_view label) const;

  // Stores a page's report for the label of the window that sent it; an accepted report then
  // restarts the hidden window's idle timer when it says safe, or cancels the pending close
  // ("state-unsafe") when not.
  ReportAck accept_safety_report(std::string_view label, const EvictionSafetyReport& report);

 private:
  struct State;
  static void run(const std::shared_ptr<State>& state, const std::string& label, std::uint64_t generation);

  std::shared_ptr<State> state_;
  runtime::Runtime& runtime_;
};

}  // namespace tavrelo::magic_menu
