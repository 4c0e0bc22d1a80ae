#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/clock.h"
#include "utils/json.h"

namespace tavrelo::host {

// An event for the pages: its name and JSON payload.
struct PageEvent {
  std::string name;
  Json payload;
  bool operator==(const PageEvent&) const = default;
};

// What a page receives of `event`: {"event": name, "payload": value} as JSON text.
std::string page_event_data(const PageEvent& event);

// The events waiting for one page's stream. Filled by the hub, drained by the stream.
class EventSubscription {
 public:
  EventSubscription(std::string label, std::size_t capacity);

  const std::string& label() const { return label_; }

  // Waits until an event is queued or the subscription is closed, at most `timeout` on `clock`.
  // Returns the oldest event, or none on time-out or once closed and drained.
  std::optional<PageEvent> next(Clock& clock, Clock::Duration timeout);
  bool closed() const;
  // How many events were dropped because the page did not keep up.
  std::size_t dropped() const;
  // For a reader that does not wait in `next` (a desktop window handing events to its view):
  // `wake` is called after each event is queued, on the emitting thread, outside every lock.
  void set_waker(std::function<void()> wake);

 private:
  friend class EventHub;
  void push(const PageEvent& event);
  void close();

  const std::string label_;
  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<PageEvent> queue_;
  std::function<void()> wake_reader_;
  std::size_t dropped_ = 0;
  bool closed_ = false;
};

// Delivers events to the pages' subscriptions, by window label.
class EventHub {
 public:
  static constexpr std::size_t kDefaultQueueCapacity = 1024;
  static constexpr std::size_t kDefaultStreamsPerLabel = 4;

  explicit EventHub(std::size_t queue_capacity = kDefaultQueueCapacity,
                    std::size_t streams_per_label = kDefaultStreamsPerLabel);
  ~EventHub();
  EventHub(const EventHub&) = delete;
  EventHub& operator=(const EventHub&) = delete;

  // A new stream for the window `label`. Beyond the per-label limit the oldest stream of that
  // label is closed (a reloaded page leaves its old stream behind). Once the hub is shut, the
  // subscription comes back closed.
  std::shared_ptr<EventSubscription> subscribe(std::string label);
  void unsubscribe(const std::shared_ptr<EventSubscription>& subscription);

  void emit_all(std::string_view name, const Json& payload);
  void emit_to(std::string_view label, std::string_view name, const Json& payload);

  // Ends the streams of a window that no longer exists.
  void close_label(std::string_view label);
  // Ends every stream; later subscriptions start closed.
  void shut();

  std::size_t subscriber_count(std::string_view label) const;

 private:
  void deliver(const PageEvent& event, std::optional<std::string_view> label);

  const std::size_t queue_capacity_;
  const std::size_t streams_per_label_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<EventSubscription>> subscriptions_;
  bool shut_ = false;
};

}  // namespace tavrelo::host
