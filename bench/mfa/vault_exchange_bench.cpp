// The vault's exchange costs: importing a 1,000-row password-manager CSV, exporting 1,000 accounts
// (the Master PIN check included) and matching 1,000 accounts to a browser window. Secrets are
// protected by the simulated desktop's data protection, as in the program.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "mfa/accounts/secret_protection.h"
#include "mfa/accounts/vault_account_store.h"
#include "mfa/exchange/vault_export.h"
#include "mfa/exchange/vault_import.h"
#include "mfa/exchange/vault_matcher.h"
#include "mfa/lock/pin_store.h"
#include "mfa/lock/vault_lock.h"
#include "platform/platform.h"
#include "unlocked_vault_folder.h"

namespace {

using namespace tavrelo;

constexpr int kAccounts = 1'000;
constexpr std::string_view kPin = "2468";

// One data folder per process with a PIN, an unlocked vault and 1,000 accounts holding a password
// payload, every other one with a one-time-password secret too.
class ExchangeVault {
 public:
  ExchangeVault() {
    for (int i = 0; i < kAccounts; ++i) {
      mfa::VaultAddRequest request;
      request.alias = "account" + std::to_string(i);
      request.issuer = i % 4 == 0 ? "Mailbox, Inc." : "Service";
      request.account_name = request.alias + "@mail.example";
      request.url = "https://" + request.alias + ".example/login";
      request.payload.password = "pass\"word-" + std::to_string(i);
      request.payload.notes = "notes of " + request.alias;
      if (i % 2 == 0) request.payload.totp_secret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
      if (!mfa::insert_vault_account(request)) std::abort();
    }
  }

 private:
  bench::UnlockedVaultFolder folder_{"exchange", kPin};
};

ExchangeVault& seeded() {
  static ExchangeVault vault;
  return vault;
}

// 1,000 rows in the browser layout; `batch` keeps each run's names apart from earlier runs'.
std::string import_csv(int batch) {
  std::string csv = "name,url,username,password,note\r\n";
  for (int i = 0; i < kAccounts; ++i) {
    const std::string name = "site" + std::to_string(batch) + "x" + std::to_string(i);
    csv += name + ",https://www." + name + ".example/login,user" + std::to_string(i) + ",\"p,w" +
           std::to_string(i) + "\",\r\n";
  }
  return csv;
}

void BM_ImportThousandRows(benchmark::State& state) {
  seeded();
  int batch = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string csv = import_csv(batch++);
    state.ResumeTiming();
    auto result = mfa::import_vault_csv(csv);
    if (!result || result->imported != kAccounts) std::abort();
  }
}
BENCHMARK(BM_ImportThousandRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportThousandAccounts(benchmark::State& state) {
  seeded();
  const std::string format = state.range(0) == 0 ? "csv" : "json";
  for (auto _ : state) {
    auto text = mfa::export_vault(format, std::string(kPin));
    if (!text) std::abort();
    benchmark::DoNotOptimize(text);
  }
  state.SetLabel(format + ", PIN check included");
}
BENCHMARK(BM_ExportThousandAccounts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MatchThousandAccounts(benchmark::State& state) {
  std::vector<mfa::VaultAccountSummary> accounts(kAccounts);
  for (int i = 0; i < kAccounts; ++i) {
    auto& account = accounts[static_cast<std::size_t>(i)];
    account.alias = "Account " + std::to_string(i);
    account.issuer = i % 4 == 0 ? "Example Mail" : "Service " + std::to_string(i);
    account.url = "https://login" + std::to_string(i) + ".example.co.uk/signin?next=/";
    account.usage_count = i % 7;
    account.created_at = 1'700'000'000 + i;
  }
  const std::optional<std::string> app = "chrome.exe";
  const std::optional<std::string> title = "Inbox (3) - Example Mail \u2014 Google Chrome";
  for (auto _ : state) {
    auto matches = mfa::match_vault_accounts_for_window(accounts, app, title);
    mfa::sort_vault_matches(matches);
    if (matches.size() != kAccounts / 4) std::abort();
    benchmark::DoNotOptimize(matches);
  }
}
BENCHMARK(BM_MatchThousandAccounts)->Unit(benchmark::kMicrosecond);

}  // namespace
