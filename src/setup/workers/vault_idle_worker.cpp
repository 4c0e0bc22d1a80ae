#include "setup/workers/vault_idle_worker.h"

#include "mfa/lock/vault_lock.h"
#include "utils/log.h"
#include "utils/threads/supervised_thread.h"

namespace tavrelo::setup {

void run_vault_idle_worker(Clock& clock, const std::stop_token& stop) {
  while (sleep_unless_stopped(clock, stop, kVaultIdleCheckInterval)) {
    if (mfa::check_vault_idle()) log::info("tavrelo_lib", "Vault locked after five minutes of inactivity");
  }
}

std::optional<std::jthread> start_vault_idle_worker(std::shared_ptr<Clock> clock) {
  return spawn_supervised(kVaultIdleThreadName, [clock = std::move(clock)](std::stop_token stop) {
    run_vault_idle_worker(*clock, stop);
  });
}

}  // namespace tavrelo::setup
