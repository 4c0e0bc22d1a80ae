#include "mfa/lock/vault_lock.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "database/preference_store.h"
#include "mfa/lock/pin_store.h"
#include "mfa/vault_error.h"
#include "mfa/vault_events.h"
#include "snippets/snippet_hooks.h"
#include "utils/clock.h"

namespace tavrelo::mfa {

namespace {

std::atomic<bool> vault_unlocked{false};

struct LastActivity {
  std::mutex mutex;
  std::optional<Clock::SteadyTime> at;
};

LastActivity& last_activity() {
  static LastActivity activity;
  return activity;
}

// Created with the time of its first use.
Clock::SteadyTime last_activity_time() {
  auto& activity = last_activity();
  std::lock_guard lock(activity.mutex);
  if (!activity.at) activity.at = process_clock().steady_now();
  return *activity.at;
}

}  // namespace

bool is_vault_unlocked() {
  return vault_unlocked.load();
}

void set_vault_unlocked(bool unlocked) {
  vault_unlocked.store(unlocked);
}

Status vault_unlocked_guard() {
  auto configured = is_vault_pin_configured();
  if (!configured) return vault_database_error(configured.error_text());
  if (!*configured || !is_vault_unlocked()) return vault_error(kVaultLocked);
  return {};
}

Result<bool> is_vault_biometric_enabled() {
  TAVRELO_ASSIGN_OR_RETURN(const bool configured, is_vault_pin_configured());
  if (!configured) return false;
  TAVRELO_ASSIGN_OR_RETURN(const database::PreferenceValue value,
                           database::read_preference(kBiometricEnabledKey));
  return value == "true";
}

Result<VaultLockState> vault_lock_state() {
  VaultLockState state;
  TAVRELO_ASSIGN_OR_RETURN(state.has_pin, is_vault_pin_configured());
  state.is_unlocked = is_vault_unlocked();
  TAVRELO_ASSIGN_OR_RETURN(state.is_biometric_enabled, is_vault_biometric_enabled());
  return state;
}

void record_vault_activity() {
  const auto now = process_clock().steady_now();
  auto& activity = last_activity();
  std::lock_guard lock(activity.mutex);
  activity.at = now;
}

bool check_vault_idle() {
  if (!is_vault_unlocked()) return false;
  if (process_clock().steady_now() - last_activity_time() < kVaultIdleLimit) return false;
  lock_vault();
  return true;
}

void lock_vault() {
  set_vault_unlocked(false);
  emit_vault_lock_state();
}

void emit_vault_lock_state() {
  const VaultLockState state{is_vault_pin_configured().value_or(true), is_vault_unlocked(),
                             is_vault_biometric_enabled().value_or(false)};
  services::emit_all(kVaultLockStateChangedEvent, json::write_value(state));
}

}  // namespace tavrelo::mfa
