#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "host/main_thread.h"
#include "host/window_registry.h"
#include "utils/clock.h"
#include "utils/runtime.h"

// Closes a hidden pop-up once it has stayed hidden for its label's idle time; a later show
// cancels the pending close. Every request carries a generation, so a timer overtaken by a newer
// request or a cancellation does nothing when it fires.
namespace tavrelo::magic_menu {

struct EvictionRule {
  Clock::Duration timeout;
  // Evicted only while the gate allows it, checked when scheduled and again when the time is up.
  bool gated;
};

// The rule of an evictable label; none for a label that is never evicted.
std::optional<EvictionRule> eviction_rule(std::string_view label);

class IdleEviction {
 public:
  // Whether the window's page holds nothing that closing it would lose.
  using Gate = std::function<bool(std::string_view label)>;

  // The timers run on `runtime` (timed by its clock); the close runs on `main_thread`. Destroy
  // this before the registry and the main thread.
  IdleEviction(host::WindowRegistry& windows, host::MainThread& main_thread, runtime::Runtime& runtime,
               Gate gate);
  ~IdleEviction();
  IdleEviction(const IdleEviction&) = delete;
  IdleEviction& operator=(const IdleEviction&) = delete;

  enum class GateCheck {
    on_schedule_and_expiry,
    // For the hide that ends the very session the gate waits for: it is still pending at that
    // moment, and the check at expiry still guards any later one.
    on_expiry_only,
  };

  void schedule(std::string_view label, GateCheck check = GateCheck::on_schedule_and_expiry);
  void cancel(std::string_view label, std::string_view reason);
  bool is_pending(std::string_view label) const;

 private:
  struct State;
  static void run(const std::shared_ptr<State>& state, const std::string& label, std::uint64_t generation);

  std::shared_ptr<State> state_;
  runtime::Runtime& runtime_;
};

}  // namespace tavrelo::magic_menu
