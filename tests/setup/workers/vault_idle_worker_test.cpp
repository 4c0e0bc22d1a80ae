#include "setup/workers/vault_idle_worker.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "mfa/lock/vault_lock.h"

namespace tavrelo::setup {
namespace {

using namespace std::chrono_literals;

TEST(VaultIdleWorker, LocksTheVaultOnlyOnceFiveMinutesHavePassed) {
  auto clock = std::make_shared<ManualClock>();
  set_process_clock(clock);
  mfa::set_vault_unlocked(true);
  mfa::record_vault_activity();
  std::jthread worker([&](std::stop_token stop) { run_vault_idle_worker(*clock, stop); });
  // Checks every 30 seconds leave the vault open until five minutes have passed. The bounds only
  // keep a broken worker from hanging the suite.
  int seconds = 0;
  while (seconds < 600 && mfa::is_vault_unlocked()) {
    std::this_thread::sleep_for(20ms);  // the worker sleeps again
    clock->advance(kVaultIdleCheckInterval);
    seconds += 30;
    for (int i = 0; i < 20 && mfa::is_vault_unlocked(); ++i) std::this_thread::sleep_for(5ms);
  }
  EXPECT_FALSE(mfa::is_vault_unlocked());
  EXPECT_GE(seconds, 300);
  worker.request_stop();
  worker.join();
  set_process_clock(std::make_shared<RealClock>());
}

}  // namespace
}  // namespace tavrelo::setup
