#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "database/history/usage_event_writer.h"
#include "database/history/usage_messages.h"

namespace tavrelo::database {

// Offers a message to its writer without waiting. False (and the message is dropped) when the
// queue is full or closed, or no writer has been started.
bool send_last_used(LastUsedUpdate update);
bool send_usage_event(UsageEvent event);

// The two writer threads and their queues. Starting puts each queue's sending end into its
// process-wide slot, closing the queues of an earlier start. Destroying closes this start's
// queues, lets the writers drain what is queued, and joins them.
class UsageWriters {
 public:
  explicit UsageWriters(std::optional<std::string> database_path, UsageBatchListener on_batch = {});
  ~UsageWriters();
  UsageWriters(const UsageWriters&) = delete;
  UsageWriters& operator=(const UsageWriters&) = delete;

 private:
  std::shared_ptr<LastUsedQueue> last_used_queue_;
  std::shared_ptr<UsageEventQueue> usage_event_queue_;
  std::thread last_used_thread_;
  std::thread usage_event_thread_;
};

}  // namespace tavrelo::database
