#include "popups/idle_eviction.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <mutex>

#include "keyboard/own_windows.h"
#include "popups/diagnostics.h"
#include "utils/log.h"
#include "utils/threads/quitting.h"

namespace tavrelo::magic_menu {

namespace {

using std::chrono::seconds;

constexpr std::array kEvictionTable = {
    EvictionRule{"clipboard-menu", EvictionClass::unconditional, seconds(600)},
    EvictionRule{"downloads-menu", EvictionClass::unconditional, seconds(300)},
    EvictionRule{"mfa-menu", EvictionClass::unconditional, seconds(300)},
    EvictionRule{"tasks-menu", EvictionClass::unconditional, seconds(300)},
    EvictionRule{"input-modal", EvictionClass::gated, seconds(300)},
    EvictionRule{"ai-creator-menu", EvictionClass::gated, seconds(600)},
    EvictionRule{"main", EvictionClass::gated, seconds(900)},
};

constexpr std::string_view kInputModalLabel = "input-modal";
constexpr std::string_view kDiagnosticsCategory = "eviction";

void log_perf(std::string_view event, std::string_view details) {
  std::string message = "[PERF] eviction_";
  message.append(event).append(" ").append(details);
  log::info(log::kPerfTarget, message);
}

void log_skipped(std::string_view label, std::string_view reason) {
  log_perf("skipped", "label=" + std::string(label) + " reason=" + std::string(reason));
}

}  // namespace

std::optional<EvictionRule> eviction_rule(std::string_view label) {
  const auto* found = std::find_if(kEvictionTable.begin(), kEvictionTable.end(),
                                   [label](const EvictionRule& rule) { return rule.label == label; });
  if (found == kEvictionTable.end()) return std::nullopt;
  return *found;
}

struct IdleEviction::State {
  State(host::WindowRegistry& windows, host::MainThread& main_thread, EvictionSafety& safety,
        Gate input_session_gate)
      : windows(windows),
        main_thread(main_thread),
        safety(safety),
        input_session_gate(std::move(input_session_gate)) {}

  struct Pending {
    std::uint64_t generation = 0;
    runtime::AbortHandle timer;
  };

  bool is_safe_to_evict(std::string_view label) const {
    if (label == kInputModalLabel) return !input_session_gate || input_session_gate(label);
    if (is_reporting_label(label)) return safety.is_safe(label);
    return true;
  }

  bool is_current(std::string_view label, std::uint64_t generation) const {
    std::lock_guard lock(mutex);
    auto found = pending.find(label);
    return found != pending.end() && found->second.generation == generation;
  }

  void forget_if_current(std::string_view label, std::uint64_t generation) {
    std::lock_guard lock(mutex);
    auto found = pending.find(label);
    if (found != pending.end() && found->second.generation == generation) pending.erase(found);
  }

  // The reason the window must stay, or none when it may be closed now; the same checks on the
  // timer and on the main thread.
  std::optional<std::string_view> check_preconditions(const EvictionRule& rule,
                                                      std::uint64_t generation) const {
    if (is_quitting().load()) return "quitting";
    if (!is_current(rule.label, generation)) return "stale-generation";
    const auto window = windows.state(rule.label);
    if (!window) return "missing";
    if (window->visible) return "visible";
    if (window->focused) return "focused";
    if (rule.eviction_class == EvictionClass::gated && !is_safe_to_evict(rule.label)) return "active-session";
    return std::nullopt;
  }

  // On the main thread, right before the window goes.
  void close(const EvictionRule& rule, std::uint64_t generation, Clock::SteadyTime expiry) {
    const std::string label(rule.label);
    if (auto reason = check_preconditions(rule, generation)) {
      log_skipped(label, *reason);
      return;
    }
    if (auto destroyed = windows.destroy(label); !destroyed) {
      write_magic_menu_diagnostic(kDiagnosticsCategory,
                                  "destroy failed for " + label + ": " + destroyed.error_text());
      return;
    }
    forget_if_current(label, generation);
    keyboard::focused_own_windows().lost(label);
    safety.bump_generation(label);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(process_clock().steady_now() - expiry);
    log_perf("completed", "label=" + label + " elapsed_ms=" + std::to_string(elapsed.count()));
    write_magic_menu_diagnostic(kDiagnosticsCategory, "destroyed idle window " + label);
  }

  host::WindowRegistry& windows;
  host::MainThread& main_thread;
  EvictionSafety& safety;
  const Gate input_session_gate;
  mutable std::mutex mutex;  // guards the two members below; held for map work only
  std::map<std::string, Pending, std::less<>> pending;
  std::uint64_t next_generation = 0;
};

IdleEviction::IdleEviction(host::WindowRegistry& windows, host::MainThread& main_thread,
                           runtime::Runtime& runtime, EvictionSafety& safety, Gate input_session_gate)
    : state_(std::make_shared<State>(windows, main_thread, safety, std::move(input_session_gate))),
      runtime_(runtime) {}

IdleEviction::~IdleEviction() {
  std::lock_guard lock(state_->mutex);
  for (auto& [label, entry] : state_->pending) entry.timer.abort();
  state_->pending.clear();
}

void IdleEviction::schedule(std::string_view requested, GateCheck check) {
  const auto rule = eviction_rule(requested);
  if (!rule) return;
  if (is_quitting().load()) return;
  const std::string label(rule->label);
  // The gate is asked before the table lock is taken: the two locks never nest.
  if (rule->eviction_class == EvictionClass::gated && check == GateCheck::on_schedule_and_expiry &&
      !state_->is_safe_to_evict(label)) {
    log_skipped(label, "active-session");
    return;
  }
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(state_->mutex);
    generation = ++state_->next_generation;
    auto& entry = state_->pending[label];
    entry.timer.abort();
    entry = {generation, {}};
  }
  log_perf("scheduled", "label=" + label + " timeout=" + std::to_string(rule->timeout.count()));
  runtime::AbortHandle timer = runtime_.delay(
      rule->timeout,
      [weak = std::weak_ptr<State>(state_), rule = *rule, generation](const runtime::AbortHandle& handle) {
        if (handle.aborted()) return;
        if (auto state = weak.lock()) run(state, std::string(rule.label), generation);
      });
  // A schedule or a cancellation that came in meanwhile made this timer stale: it runs on and
  // finds that out when it fires.
  std::lock_guard lock(state_->mutex);
  auto found = state_->pending.find(label);
  if (found != state_->pending.end() && found->second.generation == generation) found->second.timer = timer;
}

void IdleEviction::run(const std::shared_ptr<State>& state, const std::string& label,
                       std::uint64_t generation) {
  const Clock::SteadyTime expiry = process_clock().steady_now();
  const EvictionRule rule = *eviction_rule(label);
  if (auto reason = state->check_preconditions(rule, generation)) {
    log_skipped(label, *reason);
    if (*reason == "missing") state->forget_if_current(label, generation);
    return;
  }
  auto dispatched = state->main_thread.run_on_main(
      [state, rule, generation, expiry] { state->close(rule, generation, expiry); });
  if (!dispatched)
    write_magic_menu_diagnostic(kDiagnosticsCategory,
                                "main-thread dispatch failed for " + label + ": " + dispatched.error_text());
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
  if (removed) log_perf("cancelled", "label=" + std::string(label) + " reason=" + std::string(reason));
}

void IdleEviction::cancel_all(std::string_view reason) {
  std::map<std::string, State::Pending, std::less<>> taken;
  {
    std::lock_guard lock(state_->mutex);
    taken.swap(state_->pending);
  }
  for (auto& [label, entry] : taken) entry.timer.abort();
  if (!taken.empty())
    log_perf("cancelled",
             "label=<all> reason=" + std::string(reason) + " count=" + std::to_string(taken.size()));
}

bool IdleEviction::is_pending(std::string_view label) const {
  std::lock_guard lock(state_->mutex);
  return state_->pending.contains(label);
}

bool IdleEviction::is_safe_to_evict(std::string_view label) const {
  return state_->is_safe_to_evict(label);
}

ReportAck IdleEviction::accept_safety_report(std::string_view label, const EvictionSafetyReport& report) {
  if (!is_reporting_label(label)) return {};
  // The safety lock is released once the report is stored; the schedule or cancel below takes
  // the table lock alone.
  const ReportAck ack = state_->safety.store(label, report);
  if (!ack.accepted) return ack;
  if (!report.is_safe()) {
    cancel(label, "state-unsafe");
    return ack;
  }
  // A missing window, or one whose visibility cannot be told, counts as not hidden.
  const auto visible = state_->windows.is_visible(label);
  if (visible.ok() && !*visible) schedule(label);
  return ack;
}

}  // namespace tavrelo::magic_menu
