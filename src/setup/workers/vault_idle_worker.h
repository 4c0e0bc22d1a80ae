#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "utils/clock.h"

// The vault locks itself after five minutes without recorded activity: every 30 seconds the
// idle check runs, for the life of the program.
namespace tavrelo::setup {

inline constexpr const char* kVaultIdleThreadName = "vault-idle";
inline constexpr Clock::Duration kVaultIdleCheckInterval = std::chrono::seconds(30);

// The body of the "vault-idle" thread: sleep, check, log when the check locked the vault; until a
// stop is requested.
void run_vault_idle_worker(Clock& clock, const std::stop_token& stop);

// The supervised "vault-idle" thread; none when it could not be started. Its owner stops and joins it.
std::optional<std::jthread> start_vault_idle_worker(std::shared_ptr<Clock> clock = process_clock_handle());

}  // namespace tavrelo::setup
