// One pass of the polling loop against the fake relay: a long poll answered with 100 texts of the
// linked chat, each offset stored and each text added to the clipboard history. Timed from the
// reply being queued (the loop's long poll is already waiting for it) to the 100th entry stored.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <thread>

#include "database/blur_list.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "database/storage_init.h"
#include "fakes/fake_telegram_relay.h"
#include "services/telegram_service/link.h"
#include "services/telegram_service/polling.h"
#include "services/telegram_service/relay_client.h"
#include "utils/clock.h"
#include "utils/threads/runtime.h"

namespace tavrelo::telegram::bench {
namespace {

constexpr char kRelayKey[] = "throw-away relay key for the fake relay only";
constexpr char kToken[] = "123456:AAH-bench_token";
constexpr long long kChat = 987654321;
constexpr int kUpdatesPerPass = 100;

// Counts what the loop stored, for the timing thread to wait on.
class StoredEntries {
 public:
  void add() {
    {
      std::lock_guard lock(mutex_);
      ++count_;
    }
    changed_.notify_all();
  }
  bool wait_for(std::int64_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return count_ >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t count_ = 0;
};

// A started storage in a temporary folder linked to the fake relay, and the loop running on it.
class LinkedPolling {
 public:
  LinkedPolling() {
    std::random_device entropy;
    folder_ = std::filesystem::temp_directory_path() / ("tavrelo-bench-" + std::to_string(entropy()));
    ready_ = database::initialize_storage(folder_ / "data").database_ready &&
             write(kRelayUrlKey, relay_.base_url()) && write(kRelayKeyKey, kRelayKey) &&
             write(kBotTokenKey, kToken) && write(kChatIdKey, std::to_string(kChat)) &&
             write(kExpiryKey, "indefinitely");
    if (ready_)
      poller_ = std::jthread([this](std::stop_token stop) { run_telegram_polling(context_, stop); });
  }
  ~LinkedPolling() {
    if (poller_.joinable()) {
      poller_.request_stop();
      poller_.join();
    }
    database::shared_connection().clear();
    database::record_database_path(std::nullopt);
    database::load_blurred_items();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  LinkedPolling(const LinkedPolling&) = delete;
  LinkedPolling& operator=(const LinkedPolling&) = delete;

  bool ready() const { return ready_; }

  // Hands the loop's waiting long poll the next 100 texts; true once all of them are stored.
  bool pass(const std::string& updates_json) {
    relay_.queue_updates_json(updates_json);
    stored_total_ += kUpdatesPerPass;
    return stored_.wait_for(stored_total_);
  }

  std::string next_updates() {
    std::string json = "[";
    for (int i = 0; i < kUpdatesPerPass; ++i, ++next_update_id_) {
      if (i != 0) json += ',';
      json += fakes::text_update(next_update_id_, kChat,
                                 "note number " + std::to_string(next_update_id_) + " sent from the phone");
    }
    return json + "]";
  }

 private:
  static bool write(std::string_view key, std::string_view value) {
    return database::write_preference(key, value).ok();
  }

  std::filesystem::path folder_;
  bool ready_ = false;
  fakes::FakeTelegramRelay relay_{kRelayKey, kToken};
  runtime::Runtime greeter_{1, 1};
  StoredEntries stored_;
  PollingContext context_{process_clock_handle(), greeter_, [this](std::int64_t) { stored_.add(); }};
  std::int64_t stored_total_ = 0;
  unsigned long long next_update_id_ = 1;
  std::jthread poller_;
};

void BM_PollingPassOf100Texts(benchmark::State& state) {
  LinkedPolling polling;
  if (!polling.ready()) return state.SkipWithError("storage could not be started");
  for (auto _ : state) {
    const std::string updates = polling.next_updates();
    const auto start = std::chrono::steady_clock::now();
    if (!polling.pass(updates)) return state.SkipWithError("the texts were not all stored");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_PollingPassOf100Texts)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrelo::telegram::bench
