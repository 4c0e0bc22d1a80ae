#include "platform/x11/content_keeper.h"

#include <utility>

#include "utils/threads/thread_name.h"

namespace tavrelo::platform::x11 {

ContentKeeper::ContentKeeper(std::function<Content()> read, std::function<std::uint32_t()> sequence)
    : read_(std::move(read)), sequence_(std::move(sequence)), thread_([this] { run(); }) {}

ContentKeeper::~ContentKeeper() {
  stop();
}

void ContentKeeper::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ContentKeeper::owner_changed(std::uint32_t sequence) {
  {
    std::lock_guard lock(mutex_);
    to_read_ = sequence;
    kept_at_.reset();
    kept_.clear();
  }
  wake_.notify_all();
}

void ContentKeeper::forget() {
  std::lock_guard lock(mutex_);
  to_read_.reset();
  kept_at_.reset();
  kept_.clear();
}

std::optional<ContentKeeper::Content> ContentKeeper::content_at(std::uint32_t sequence) {
  std::lock_guard lock(mutex_);
  if (kept_at_ != sequence) return std::nullopt;
  return kept_;
}

void ContentKeeper::run() {
  name_current_thread("clip-keeper");
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || to_read_.has_value(); });
    if (stopping_) return;
    const std::uint32_t sequence = *std::exchange(to_read_, std::nullopt);
    lock.unlock();
    Content content = read_();
    // Read from the owner of that number only when nothing changed meanwhile.
    const bool unchanged = sequence_() == sequence;
    lock.lock();
    if (unchanged && !to_read_) {
      kept_at_ = sequence;
      kept_ = std::move(content);
    }
  }
}

}  // namespace tavrelo::platform::x11
