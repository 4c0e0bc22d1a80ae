// The vault's costs: one master-PIN check, one code from a stored secret, and the lists and the
// statistics over 1,000 accounts with protected payloads and 100,000 analytics rows. Secrets are
// protected by the simulated desktop's data protection, as in the program.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "commands/router/registry.h"
#include "commands/router/router.h"
#include "commands/vault/mfa_commands.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "mfa/accounts/accounts_cache.h"
#include "mfa/accounts/mfa_account_store.h"
#include "mfa/accounts/secret_entries.h"
#include "mfa/accounts/secret_protection.h"
#include "mfa/accounts/vault_account_lists.h"
#include "mfa/codes/code_use.h"
#include "mfa/codes/totp.h"
#include "mfa/lock/pin_store.h"
#include "mfa/lock/vault_lock.h"
#include "platform/platform.h"
#include "unlocked_vault_folder.h"
#include "utils/random.h"
#include "utils/rfc3339.h"
#include "utils/threads/runtime.h"

namespace {

using namespace tavrelo;

constexpr int kAccounts = 1'000;
constexpr int kAnalyticsRows = 100'000;

void must(const Status& status) {
  if (!status) std::abort();
}

// One data folder per process, in the temporary folder: a PIN, 1,000 accounts (every third with a
// one-time-password secret of its own, the others with a payload holding a password and, every
// other one, a secret) and 100,000 analytics rows over a year, a fifth of them code uses.
class SeededVault {
 public:
  SeededVault() {
    seed_accounts();
    seed_analytics();
  }

  std::string first_uuid;

 private:
  void seed_accounts() {
    for (int i = 0; i < kAccounts; ++i) {
      const std::string uuid = new_uuid_v4();
      if (i == 0) first_uuid = uuid;
      const std::string alias = "account" + std::to_string(i);
      must(database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
        auto insert = connection.prepare(
            "INSERT INTO mfa_accounts (uuid, alias, issuer, account_name, username, url, created_at) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        if (!insert) return insert.error();
        (void)insert->bind_text(1, uuid);
        (void)insert->bind_text(2, alias);
        (void)insert->bind_text(3, i % 4 == 0 ? "Mailbox" : "Service");
        (void)insert->bind_text(4, alias + (i % 2 == 0 ? "@mail.example" : "@corp.example"));
        (void)insert->bind_text(5, alias);
        (void)insert->bind_text(6, "https://" + alias + ".example");
        (void)insert->bind_int64(7, 1'700'000'000 + i);
        return insert->run();
      }));
      if (i % 3 == 0) {
        must(mfa::store_totp_secret(uuid, "JBSWY3DPEHPK3PXP"));
        continue;
      }
      mfa::VaultSecretPayload payload;
      payload.password = "password-" + std::to_string(i);
      payload.notes = "notes of " + alias;
      if (i % 2 == 0) payload.totp_secret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
      must(mfa::store_vault_payload(uuid, payload));
    }
  }

  void seed_analytics() {
    const auto now = process_clock().now();
    must(database::shared_connection().with_connection([&](database::Connection& connection) -> Status {
      TAVRELO_TRY(connection.execute("BEGIN"));
      auto uuids = connection.prepare("SELECT uuid FROM mfa_accounts");
      if (!uuids) return uuids.error();
      std::vector<std::string> accounts;
      while (uuids->step().value_or(false)) accounts.push_back(uuids->column_text(0));
      auto event = connection.prepare(
          "INSERT INTO analytics_events (event_id, occurred_at, feature, action, outcome, source_id, "
          "surface, "
          "quantity, character_count, support_context, legacy, created_at) "
          "VALUES (?1, ?2, ?3, ?4, 'success', ?5, 'mfa_menu', 1, 0, 0, 0, ?2)");
      if (!event) return event.error();
      for (int i = 0; i < kAnalyticsRows; ++i) {
        const bool code_use = i % 5 == 0;
        event->reset();
        (void)event->bind_text(1, "analytics:" + std::to_string(i));
        (void)event->bind_text(2, format_rfc3339(now - std::chrono::minutes(5 * i)));
        (void)event->bind_text(3, code_use ? "mfa" : "clipboard");
        (void)event->bind_text(4, code_use ? "mfa_triggered" : "clipboard_reused");
        (void)event->bind_text(5, code_use ? "mfa:" + accounts[static_cast<std::size_t>(i) % accounts.size()]
                                           : "clipboard:" + std::to_string(i));
        TAVRELO_TRY(event->run());
      }
      return connection.execute("COMMIT");
    }));
  }

  bench::UnlockedVaultFolder folder_{"vault", "2468"};
};

SeededVault& seeded() {
  static SeededVault vault;
  return vault;
}

void BM_PinCheck(benchmark::State& state) {
  seeded();
  for (auto _ : state) benchmark::DoNotOptimize(mfa::verify_vault_pin("2468"));
}
BENCHMARK(BM_PinCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CodeFromStoredSecret(benchmark::State& state) {
  const std::string uuid = seeded().first_uuid;
  for (auto _ : state) {
    auto secret = mfa::resolve_totp_secret(uuid);
    if (!secret) std::abort();
    benchmark::DoNotOptimize(mfa::generate_totp_code(*secret));
  }
}
BENCHMARK(BM_CodeFromStoredSecret)->Unit(benchmark::kMicrosecond);

void BM_LoadSummariesCold(benchmark::State& state) {
  seeded();
  for (auto _ : state) {
    mfa::invalidate_mfa_accounts_cache();
    auto accounts = mfa::load_mfa_account_summaries();
    if (!accounts || (*accounts)->size() != kAccounts) std::abort();
  }
}
BENCHMARK(BM_LoadSummariesCold)->Unit(benchmark::kMillisecond);

void BM_LoadSummariesCached(benchmark::State& state) {
  seeded();
  (void)mfa::load_mfa_account_summaries();
  for (auto _ : state) benchmark::DoNotOptimize(mfa::load_mfa_account_summaries());
}
BENCHMARK(BM_LoadSummariesCached)->Unit(benchmark::kMicrosecond);

void BM_PaginatedSearch(benchmark::State& state) {
  seeded();
  for (auto _ : state) {
    auto page = mfa::vault_accounts_page({24, 0, std::string("mail")});
    if (!page || page->items.size() != 24) std::abort();
  }
}
BENCHMARK(BM_PaginatedSearch)->Unit(benchmark::kMillisecond);

// The whole command, worker hop included.
void BM_StatisticsDays30(benchmark::State& state) {
  seeded();
  runtime::Runtime runtime(2, 2);
  auto registry = std::make_shared<commands::CommandRegistry>();
  commands::register_mfa_commands(*registry);
  commands::Router router(registry, runtime);
  for (auto _ : state) {
    auto answer = router.invoke_and_wait({"main", "mfa_get_statistics", Json{{"range", "days30"}}});
    if (!answer) std::abort();
  }
}
BENCHMARK(BM_StatisticsDays30)->Unit(benchmark::kMillisecond);

// The typed trigger's scans while "mfa-account3" is typed at `state.range(0)` keys a second: each
// key after the marker asks for the alias typed so far, as typed and behind the marker. Ten aliases
// a run, each after the one-second admission of the last has passed; how many give their code.
void BM_TypedAliasAtTypingPace(benchmark::State& state) {
  seeded();
  const std::string alias = "account3";
  const auto interval = std::chrono::microseconds(1'000'000 / state.range(0));
  constexpr int kAliases = 10;
  int coded = 0;
  for (auto _ : state) {
    coded = 0;
    for (int typed_alias = 0; typed_alias < kAliases; ++typed_alias) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1100));
      bool found = false;
      for (std::size_t typed = 1; typed <= alias.size() && !found; ++typed) {
        const std::vector<std::string> candidates{alias.substr(0, typed), "mfa-" + alias.substr(0, typed)};
        found = mfa::generate_mfa_code_for_first_alias(candidates).ok();
        if (!found) std::this_thread::sleep_for(interval);
      }
      if (found) ++coded;
    }
  }
  state.counters["coded_of_10"] = coded;
}
BENCHMARK(BM_TypedAliasAtTypingPace)->Arg(5)->Arg(10)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
