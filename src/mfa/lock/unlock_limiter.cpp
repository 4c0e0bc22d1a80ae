#include "mfa/lock/unlock_limiter.h"

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>

#include "database/connection.h"
#include "database/preference_store.h"
#include "database/secret_preferences.h"
#include "database/shared_connection.h"
#include "mfa/lock/pin_store.h"
#include "mfa/vault_error.h"
#include "utils/clock.h"
#include "utils/json_record.h"
#include "utils/log.h"

namespace tavrelo::json {

template <>
struct RecordTraits<mfa::UnlockLimiterState> {
  using R = mfa::UnlockLimiterState;
  static constexpr std::string_view name = "UnlockLimiterState";
  static auto fields() {
    // Rows written before lockouts were counted have none.
    return std::make_tuple(field("failed_attempts", &R::failed_attempts),
                           field("locked_until_ms", &R::locked_until_ms),
                           defaulted_field("lockouts", &R::lockouts));
  }
};

}  // namespace tavrelo::json

namespace tavrelo::mfa {

namespace {

constexpr std::string_view kLimiterLogTarget = "tavrelo_lib::mfa::vault_lock";

std::int64_t limiter_now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(process_clock().now().time_since_epoch())
      .count();
}

UnlockLimiterState parse_state(const database::PreferenceValue& stored) {
  if (!stored) return {};
  auto state = json::read_text<UnlockLimiterState>(*stored);
  if (state) return std::move(state).value();
  log::warn(kLimiterLogTarget, "[VAULT] Unlock limiter state unreadable; starting a fresh count");
  return {};
}

Result<UnlockLimiterState> read_state(database::Connection& connection) {
  TAVRELO_ASSIGN_OR_RETURN(const database::PreferenceValue stored,
                           database::read_preference(connection, database::kVaultUnlockLimiterKey));
  return parse_state(stored);
}

Status write_state(database::Connection& connection, const UnlockLimiterState& state) {
  return database::write_preference(connection, database::kVaultUnlockLimiterKey,
                                    json::to_text(json::write_value(state)));
}

// Runs `change` on the stored state as one write transaction, taken at once so that another
// process cannot read the same count in between.
template <typename Change>
Result<bool> change_state(Change change) {
  return database::shared_connection().with_connection([&](database::Connection& connection) -> Result<bool> {
    TAVRELO_TRY(connection.execute("BEGIN IMMEDIATE"));
    Result<bool> outcome = [&]() -> Result<bool> {
      TAVRELO_ASSIGN_OR_RETURN(UnlockLimiterState state, read_state(connection));
      const bool admitted = change(state);
      TAVRELO_TRY(write_state(connection, state));
      return admitted;
    }();
    if (outcome.ok()) {
      if (Status committed = connection.execute("COMMIT"); !committed) outcome = committed.error();
    }
    if (!outcome.ok()) (void)connection.execute("ROLLBACK");
    return outcome;
  });
}

// False while a lockout runs. A deadline further ahead than the running lockout's length comes
// from a clock that was set back: it is pulled in to that length from now.
bool admit_and_count(UnlockLimiterState& state, std::int64_t now) {
  if (state.locked_until_ms && now < *state.locked_until_ms) {
    const std::int64_t running = unlock_lockout_length(state.lockouts == 0 ? 0 : state.lockouts - 1).count();
    if (*state.locked_until_ms - now > running) state.locked_until_ms = now + running;
    return false;
  }
  state.failed_attempts += 1;
  if (state.failed_attempts >= kWrongPinsPerLockout) {
    state.failed_attempts = 0;
    state.locked_until_ms = now + unlock_lockout_length(state.lockouts).count();
    if (state.lockouts < std::numeric_limits<std::uint32_t>::max()) state.lockouts += 1;
  }
  return true;
}

}  // namespace

std::chrono::milliseconds unlock_lockout_length(std::uint32_t earlier_lockouts) {
  std::chrono::milliseconds length = kFirstUnlockLockout;
  for (std::uint32_t i = 0; i < earlier_lockouts && length < kLongestUnlockLockout; ++i) length *= 2;
  return std::min<std::chrono::milliseconds>(length, kLongestUnlockLockout);
}

Result<UnlockLimiterState> read_unlock_limiter() {
  return database::shared_connection().with_connection(
      [](database::Connection& connection) { return read_state(connection); });
}

Result<bool> check_pin_through_limiter(std::string_view pin) {
  TAVRELO_ASSIGN_OR_RETURN(const PinMetadata metadata, load_pin_check_metadata());
  const std::int64_t now = limiter_now_ms();
  TAVRELO_ASSIGN_OR_RETURN(const bool admitted, change_state([now](UnlockLimiterState& state) {
                             return admit_and_count(state, now);
                           }));
  if (!admitted) return vault_error(kTooManyUnlockAttempts);
  if (!pin_matches(pin, metadata)) return false;
  // The PIN was right whatever happens to the reset; a reset that is not stored leaves the count
  // higher, never lower.
  const auto reset = change_state([](UnlockLimiterState& state) {
    state = {};
    return true;
  });
  if (!reset) log::warn(kLimiterLogTarget, "[VAULT] Unlock limiter reset not stored: " + reset.error_text());
  return true;
}

}  // namespace tavrelo::mfa
