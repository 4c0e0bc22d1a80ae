#include "database/analytics/analytics_writer.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "database/analytics/analytics_recorder.h"
#include "database/shared_connection.h"
#include "utils/log.h"

namespace tavrelo::database {

// How many events were handed to the writer and how many it has finished.
struct AnalyticsWriterProgress {
  std::mutex mutex;
  std::condition_variable advanced;
  std::uint64_t queued = 0;
  std::uint64_t done = 0;
};

namespace {

constexpr std::string_view kAnalyticsWriterLogTarget = "tavrelo_lib::services::analytics";

// The running writer's queue and progress, for the recording routine to reach.
struct WriterSlot {
  std::mutex mutex;
  std::shared_ptr<BoundedQueue<AnalyticsEventInput>> queue;
  std::shared_ptr<AnalyticsWriterProgress> progress;
};

WriterSlot& writer_slot() {
  static WriterSlot slot;
  return slot;
}

struct BatchOutcome {
  std::size_t lost = 0;
  std::string first_error;
};

// One transaction per batch; a refused event costs only itself, since SQLite undoes just the
// failing statement.
BatchOutcome insert_batch(const std::vector<AnalyticsEventInput>& batch) {
  BatchOutcome outcome;
  auto note = [&outcome](const Error& error, std::size_t lost) {
    if (outcome.lost == 0) outcome.first_error = error.message;
    outcome.lost += lost;
  };
  const Status written = shared_connection().with_connection([&](Connection& connection) {
    return in_transaction(connection, [&]() -> Status {
      for (const auto& event : batch) {
        if (auto recorded = record_analytics_event(connection, event); !recorded.ok()) note(recorded.error(), 1);
      }
      return {};
    });
  });
  if (!written.ok()) note(written.error(), batch.size() - outcome.lost);
  return outcome;
}

}  // namespace

AnalyticsWriter::AnalyticsWriter()
    : queue_(std::make_shared<BoundedQueue<AnalyticsEventInput>>(kQueueCapacity)),
      progress_(std::make_shared<AnalyticsWriterProgress>()) {
  {
    auto& slot = writer_slot();
    std::lock_guard guard(slot.mutex);
    if (slot.queue) slot.queue->close();
    slot.queue = queue_;
    slot.progress = progress_;
  }
  thread_ = std::thread([this] { run(); });
}

AnalyticsWriter::~AnalyticsWriter() {
  {
    auto& slot = writer_slot();
    std::lock_guard guard(slot.mutex);
    if (slot.queue == queue_) {
      slot.queue.reset();
      slot.progress.reset();
    }
  }
  queue_->close();
  thread_.join();
}

void AnalyticsWriter::flush() {
  std::unique_lock lock(progress_->mutex);
  const auto target = progress_->queued;
  progress_->advanced.wait(lock, [&] { return progress_->done >= target; });
}

void AnalyticsWriter::run() {
  bool failing = false;
  while (auto first = queue_->pop()) {
    std::vector<AnalyticsEventInput> batch;
    batch.push_back(std::move(*first));
    while (batch.size() < kBatchLimit) {
      auto more = queue_->try_pop();
      if (!more) break;
      batch.push_back(std::move(*more));
    }
    const BatchOutcome outcome = insert_batch(batch);
    if (outcome.lost > 0 && !failing) {
      log::warn(kAnalyticsWriterLogTarget,
                "Analytics events lost count=" + std::to_string(outcome.lost) + " e=" + outcome.first_error);
    }
    failing = outcome.lost > 0;
    {
      std::lock_guard guard(progress_->mutex);
      progress_->done += batch.size();
    }
    progress_->advanced.notify_all();
  }
}

bool offer_to_analytics_writer(AnalyticsEventInput event) {
  auto& slot = writer_slot();
  std::lock_guard guard(slot.mutex);
  if (!slot.queue || !slot.queue->try_push(std::move(event))) return false;
  std::lock_guard progress_guard(slot.progress->mutex);
  ++slot.progress->queued;
  return true;
}

}  // namespace tavrelo::database
