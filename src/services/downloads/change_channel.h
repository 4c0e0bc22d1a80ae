#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/file_watch.h"
#include "utils/clock.h"

// The changes a file watch delivers, waiting for the one thread that reads them. Waits with a
// deadline are taken on the given clock.
namespace tavrelo::downloads {

inline constexpr Clock::Duration kBatchGap = std::chrono::milliseconds(250);
inline constexpr std::size_t kMaxBatch = 50;

class ChangeChannel {
 public:
  explicit ChangeChannel(std::shared_ptr<Clock> clock);

  void push(platform::FileChange change);
  // Ends every wait, now and later: the reader is to leave.
  void wake();
  bool woken() const;

  // The next change; none once woken, or when `deadline` (none: no limit) passes first.
  std::optional<platform::FileChange> receive(std::optional<Clock::SteadyTime> deadline);

  // `first`, then the changes that follow it each within `kBatchGap` of the one before, up to
  // `kMaxBatch` in all.
  std::vector<platform::FileChange> collect_batch(platform::FileChange first);

 private:
  std::shared_ptr<Clock> clock_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<platform::FileChange> changes_;
  bool woken_ = false;
};

}  // namespace tavrelo::downloads
