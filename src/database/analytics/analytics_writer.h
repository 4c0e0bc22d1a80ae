#pragma once

#include <cstddef>
#include <memory>
#include <thread>

#include "database/analytics/analytics_event.h"
#include "database/history/bounded_queue.h"

namespace tavrelo::database {

struct AnalyticsWriterProgress;

// Takes the ledger's insertions off the features' threads: events recorded through
// `track_analytics_event_locked` while a writer runs are queued and inserted in batches, one
// transaction per batch, under the shared connection's lock. Without a writer (or with its queue
// full) that routine inserts on the calling thread as before. At most one writer runs.
class AnalyticsWriter {
 public:
  static constexpr std::size_t kQueueCapacity = 1024;
  static constexpr std::size_t kBatchLimit = 64;

  AnalyticsWriter();
  // Stops accepting events, writes what is queued, and joins the thread.
  ~AnalyticsWriter();
  AnalyticsWriter(const AnalyticsWriter&) = delete;
  AnalyticsWriter& operator=(const AnalyticsWriter&) = delete;

  // Waits until every event queued before the call has been written (or failed).
  void flush();

 private:
  void run();

  std::shared_ptr<BoundedQueue<AnalyticsEventInput>> queue_;
  std::shared_ptr<AnalyticsWriterProgress> progress_;
  std::thread thread_;
};

// Hands a validated event to the running writer; false when none runs or its queue is full.
bool offer_to_analytics_writer(AnalyticsEventInput event);

}  // namespace tavrelo::database
