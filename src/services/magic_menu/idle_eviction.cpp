#include "services/magic_menu/idle_eviction.h"

#include <chrono>

#include "utils/log.h"

namespace tavrelo::magic_menu {

namespace {

constexpr std::string_view kPerfTarget = "tavrelo::perf";

void log_skipped(std::string_view label, std::string_view reason) {
  log::info(kPerfTarget,
            "[PERF] eviction_skipped label=" + std::string(label) + " reason=" + std::string(reason));
}

}  // namespace

std::optional<EvictionRule> eviction_rule(std::string_view label) {
  if (label == "input-modal") return EvictionRule{std::chrono::seconds(300), true};
  return std::nullopt;
}

struct IdleEviction::State {
  State(host::WindowRegistry& windows, host::MainThread& main_thread, Gate gate)
      : windows(windows), main_thread(main_thread), gate(std::move(gate)) {}

  struct Pending {
    std::uint64_t generation = 0;
    runtime::AbortHandle timer;
  };

  bool is_current(const std::string& label, std::uint64_t generation) {
    std::lock_guard lock(mutex);
    auto found = pending.find(label);
    return found != pending.end() && found->second.generation == generation;
  }

  void forget_if_current(const std::string& label, std::uint64_t generation) {
    std::lock_guard lock(mutex);
    auto found = pending.find(label);
    if (found != pending.end() && found->second.generation == generation) pending.erase(found);
  }

  // The reason the window must stay, or none when it may be closed now.
  std::optional<std::string_view> skip_reason(const std::string& label, std::uint64_t generation) {
    if (!is_current(label, generation)) return "stale-generation";
    auto window = windows.state(label);
    if (!window) return "missing";
    if (window->visible) return "visible";
    if (window->focused) return "focused";
    if (eviction_rule(label)->gated && !gate(label)) return "active-session";
    return std::nullopt;
  }

  // On the main thread, right before the window goes.
  void close(const std::string& label, std::uint64_t generation, Clock::SteadyTime expiry) {
    if (auto reason = skip_reason(label, generation)) {
      log_skipped(label, *reason);
      return;
    }
    if (auto destroyed = windows.destroy(label); !destroyed) {
      log::warn(kPerfTarget, "destroy failed for " + label + ": " + destroyed.error_text());
      return;
    }
    forget_if_current(label, generation);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(process_clock().steady_now() - expiry);
    log::info(kPerfTarget,
              "[PERF] eviction_completed label=" + label + " elapsed_ms=" + std::to_string(elapsed.count()));
  }

  host::WindowRegistry& windows;
  host::MainThread& main_thread;
  Gate gate;
  mutable std::mutex mutex;  // guards the two members below; held for map work only
  std::map<std::string, Pending, std::less<>> pending;
  std::uint64_t next_generation = 0;
};

IdleEviction::IdleEviction(host::WindowRegistry& windows, host::MainThread& main_thread,
                           runtime::Runtime& runtime, Gate gate)
    : state_(std::make_shared<State>(windows, main_thread, std::move(gate))), runtime_(runtime) {}

IdleEviction::~IdleEviction() {
  std::lock_guard lock(state_->mutex);
  for (auto& [label, entry] : state_->pending) entry.timer.abort();
  state_->pending.clear();
}

void IdleEviction::schedule(std::string_view label, GateCheck check) {
  const auto rule = eviction_rule(label);
  if (!rule) return;
  if (rule->gated && check == GateCheck::on_schedule_and_expiry && !state_->gate(label)) {
    log_skipped(label, "active-session");
    return;
  }
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(state_->mutex);
    generation = ++state_->next_generation;
    auto& entry = state_->pending[std::string(label)];
    entry.timer.abort();
    entry = {generation, {}};
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(rule->timeout).count();
  log::info(kPerfTarget,
            "[PERF] eviction_scheduled label=" + std::string(label) + " timeout=" + std::to_string(seconds));
  runtime::AbortHandle timer =
      runtime_.delay(rule->timeout, [weak = std::weak_ptr<State>(state_), label = std::string(label),
                                     generation](const runtime::AbortHandle& handle) {
        if (handle.aborted()) return;
        if (auto state = weak.lock()) run(state, label, generation);
      });
  std::lock_guard lock(state_->mutex);
  auto found = state_->pending.find(label);
  if (found != state_->pending.end() && found->second.generation == generation) found->second.timer = timer;
}

void IdleEviction::run(const std::shared_ptr<State>& state, const std::string& label,
                       std::uint64_t generation) {
  const Clock::SteadyTime expiry = process_clock().steady_now();
  if (auto reason = state->skip_reason(label, generation)) {
    log_skipped(label, *reason);
    if (*reason == "missing") state->forget_if_current(label, generation);
    return;
  }
  auto dispatched = state->main_thread.run_on_main(
      [state, label, generation, expiry] { state->close(label, generation, expiry); });
  if (!dispatched)
    log::warn(kPerfTarget, "main-thread dispatch failed for " + label + ": " + dispatched.error_text());
}

void IdleEviction::cancel(std::string_view label, std::string_view reason) {
  bool removed = false;
  {
    std::lock_guard lock(state_->mutex);
    auto found = state_->pending.find(label);
    if (found != state_->pending.end()) {
      found->second.timer.abort();
      state_->pending.erase(found);
      removed = true;
    }
  }
  if (removed)
    log::info(kPerfTarget,
              "[PERF] eviction_cancelled label=" + std::string(label) + " reason=" + std::string(reason));
}

bool IdleEviction::is_pending(std::string_view label) const {
  std::lock_guard lock(state_->mutex);
  return state_->pending.contains(label);
}

}  // namespace tavrelo::magic_menu
