#include "host/bridge/event_hub.h"

#include <algorithm>

#include "utils/log.h"

namespace tavrelo::host {

namespace {
constexpr std::string_view kEventHubLogTarget = "tavrelo::host::events";
}  // namespace

std::string page_event_data(const PageEvent& event) {
  return Json{{"event", event.name}, {"payload", event.payload}}.dump(-1, ' ', false,
                                                                      Json::error_handler_t::replace);
}

EventSubscription::EventSubscription(std::string label, std::size_t capacity)
    : label_(std::move(label)), capacity_(capacity) {}

std::optional<PageEvent> EventSubscription::next(Clock& clock, Clock::Duration timeout) {
  std::unique_lock lock(mutex_);
  clock.wait_for(lock, wake_, timeout, [this] { return closed_ || !queue_.empty(); });
  if (queue_.empty()) return std::nullopt;
  PageEvent event = std::move(queue_.front());
  queue_.pop_front();
  return event;
}

bool EventSubscription::closed() const {
  std::lock_guard guard(mutex_);
  return closed_;
}

std::size_t EventSubscription::dropped() const {
  std::lock_guard guard(mutex_);
  return dropped_;
}

void EventSubscription::set_waker(std::function<void()> wake) {
  std::lock_guard guard(mutex_);
  wake_reader_ = std::move(wake);
}

void EventSubscription::push(const PageEvent& event) {
  bool first_drop = false;
  std::function<void()> wake_reader;
  {
    std::lock_guard guard(mutex_);
    if (closed_) return;
    if (queue_.size() >= capacity_) {
      queue_.pop_front();
      first_drop = dropped_++ == 0;
    }
    queue_.push_back(event);
    wake_reader = wake_reader_;
  }
  wake_.notify_all();
  if (wake_reader) wake_reader();
  if (first_drop)
    log::warn(kEventHubLogTarget, "[EVENTS] A page is not reading its events; dropping the oldest");
}

void EventSubscription::close() {
  {
    std::lock_guard guard(mutex_);
    closed_ = true;
  }
  wake_.notify_all();
}

EventHub::EventHub(std::size_t queue_capacity, std::size_t streams_per_label)
    : queue_capacity_(std::max<std::size_t>(queue_capacity, 1)),
      streams_per_label_(std::max<std::size_t>(streams_per_label, 1)) {}

EventHub::~EventHub() {
  shut();
}

std::shared_ptr<EventSubscription> EventHub::subscribe(std::string label) {
  auto subscription = std::make_shared<EventSubscription>(std::move(label), queue_capacity_);
  std::shared_ptr<EventSubscription> evicted;
  {
    std::lock_guard guard(mutex_);
    if (shut_) {
      subscription->close();
      return subscription;
    }
    auto same_label = [&](const auto& other) { return other->label() == subscription->label(); };
    if (static_cast<std::size_t>(std::count_if(subscriptions_.begin(), subscriptions_.end(), same_label)) >=
        streams_per_label_) {
      auto oldest = std::find_if(subscriptions_.begin(), subscriptions_.end(), same_label);
      evicted = *oldest;
      subscriptions_.erase(oldest);
    }
    subscriptions_.push_back(subscription);
  }
  if (evicted) evicted->close();
  return subscription;
}

void EventHub::unsubscribe(const std::shared_ptr<EventSubscription>& subscription) {
  {
    std::lock_guard guard(mutex_);
    std::erase(subscriptions_, subscription);
  }
  subscription->close();
}

void EventHub::emit_all(std::string_view name, const Json& payload) {
  deliver(PageEvent{std::string(name), payload}, std::nullopt);
}

void EventHub::emit_to(std::string_view label, std::string_view name, const Json& payload) {
  deliver(PageEvent{std::string(name), payload}, label);
}

void EventHub::close_label(std::string_view label) {
  std::vector<std::shared_ptr<EventSubscription>> closing;
  {
    std::lock_guard guard(mutex_);
    auto first = std::stable_partition(subscriptions_.begin(), subscriptions_.end(),
                                       [label](const auto& s) { return s->label() != label; });
    closing.assign(first, subscriptions_.end());
    subscriptions_.erase(first, subscriptions_.end());
  }
  for (const auto& subscription : closing) subscription->close();
}

void EventHub::shut() {
  std::vector<std::shared_ptr<EventSubscription>> closing;
  {
    std::lock_guard guard(mutex_);
    shut_ = true;
    closing.swap(subscriptions_);
  }
  for (const auto& subscription : closing) subscription->close();
}

std::size_t EventHub::subscriber_count(std::string_view label) const {
  std::lock_guard guard(mutex_);
  return static_cast<std::size_t>(std::count_if(subscriptions_.begin(), subscriptions_.end(),
                                                [label](const auto& s) { return s->label() == label; }));
}

void EventHub::deliver(const PageEvent& event, std::optional<std::string_view> label) {
  std::vector<std::shared_ptr<EventSubscription>> targets;
  {
    std::lock_guard guard(mutex_);
    for (const auto& subscription : subscriptions_) {
      if (!label || subscription->label() == *label) targets.push_back(subscription);
    }
  }
  for (const auto& subscription : targets) subscription->push(event);
}

}  // namespace tavrelo::host
