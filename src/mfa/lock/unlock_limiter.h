#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "utils/result.h"

// Every master-PIN check passes this limiter: each 5th consecutive wrong PIN blocks PIN checks for a
// while, refused checks are not counted, and only a right PIN resets the count. The first lockout
// lasts 30 seconds and each further one twice the one before, up to an hour, so that guessing
// through the short PINs takes months rather than hours. Its state is a row of the database on the
// clock's wall time, so restarts and other processes on the same data share it; a clock set back
// never makes a lockout last longer than its own length from now.
namespace tavrelo::mfa {

inline constexpr std::uint32_t kWrongPinsPerLockout = 5;
inline constexpr std::chrono::seconds kFirstUnlockLockout{30};
inline constexpr std::chrono::seconds kLongestUnlockLockout{3600};

struct UnlockLimiterState {
  std::uint32_t failed_attempts = 0;
  std::optional<std::int64_t> locked_until_ms;  // Unix milliseconds
  std::uint32_t lockouts = 0;                   // since the last right PIN
};

// The length of the lockout that follows `lockouts` earlier ones since the last right PIN.
std::chrono::milliseconds unlock_lockout_length(std::uint32_t earlier_lockouts);

// The stored state; a missing or unreadable row reads as the fresh state.
Result<UnlockLimiterState> read_unlock_limiter();

// One PIN check: true for the right PIN, false for a wrong one (counted); kTooManyUnlockAttempts
// while a lockout runs (not counted, the PIN not examined); the PIN metadata's or the database's
// text when the check cannot run. The attempt is counted before the slow derivation starts, so
// checks running at the same time, or a process that ends mid-check, cannot slip past the count;
// no lock is held while deriving.
Result<bool> check_pin_through_limiter(std::string_view pin);

}  // namespace tavrelo::mfa
