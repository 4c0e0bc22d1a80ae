#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "clipboard/history/history_events.h"
#include "support/recorded_events.h"
#include "support/temp_dir.h"
#include "utils/clock.h"
#include "utils/json.h"
#include "utils/threads/runtime.h"

namespace tavrelo::clipboard::tests {

using tavrelo::testing::RecordedEvents;

// Counts what the history asked of the page caches.
class CountingCacheObserver final : public HistoryCacheObserver {
 public:
  void drop_first_page() override { ++first_page_drops; }
  void drop_page_cache() override { ++page_cache_drops; }
  std::atomic<int> first_page_drops{0};
  std::atomic<int> page_cache_drops{0};
};

// A fresh data folder with the storage initialised, a reversible protector, a manual process
// clock, a runtime for purges on that clock, and the page events recorded.
class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Rows of a query on the shared connection, each row's columns as texts ("NULL" for null).
  std::vector<std::vector<std::string>> rows(std::string_view sql, int columns);
  std::int64_t count(std::string_view sql);
  void exec(std::string_view sql);
  void set_preference(std::string_view key, std::string_view value);
  // The bytes of the database file and its write-ahead log.
  std::string database_bytes() const;

  void advance(std::chrono::milliseconds by) { clock_->advance(by); }
  // Polls (in real time, at most a few seconds) until `done` holds; asynchronous work settles.
  static bool eventually(const std::function<bool()>& done);

  tavrelo::testing::TempDir temp_;
  std::shared_ptr<ManualClock> clock_;
  std::unique_ptr<runtime::Runtime> runtime_;
  std::shared_ptr<RecordedEvents> events_ = std::make_shared<RecordedEvents>();
  std::shared_ptr<CountingCacheObserver> caches_ = std::make_shared<CountingCacheObserver>();
};

}  // namespace tavrelo::clipboard::tests
