#include "platform/queues/queue_state.h"

#include <algorithm>

#include "platform/queues/thread_ids.h"

namespace tavrelo::platform {

QueueState::QueueState(ThreadId thread, std::shared_ptr<Clock> clock)
    : thread_(thread), clock_(std::move(clock)) {}

bool QueueState::post(const Message& message) {
  std::lock_guard guard(mutex_);
  if (closed_) return false;
  messages_.push_back(message);
  // Only the owner sleeps for messages, and an owner posting to itself is awake.
  if (current_thread_id() != thread_) changed_.notify_all();
  return true;
}

HookVerdict QueueState::call_hook(const std::shared_ptr<HookCall>& call, Clock::Duration timeout) {
  std::unique_lock lock(mutex_);
  if (closed_) return HookVerdict::pass;
  hook_calls_.push_back(call);
  changed_.notify_all();
  clock_->wait_until(lock, changed_, clock_->steady_now() + timeout,
                     [&] { return call->stage == HookCall::Stage::done || closed_; });
  if (call->stage == HookCall::Stage::done) return call->verdict;
  call->stage = HookCall::Stage::abandoned;
  return HookVerdict::pass;
}

bool QueueState::run_hook_calls(std::unique_lock<std::mutex>& lock) {
  bool ran = false;
  while (!hook_calls_.empty()) {
    auto call = std::move(hook_calls_.front());
    hook_calls_.pop_front();
    if (call->stage != HookCall::Stage::queued) continue;
    call->stage = HookCall::Stage::running;
    lock.unlock();
    HookVerdict verdict = HookVerdict::pass;
    if (const auto* key = std::get_if<KeyEvent>(&call->event)) {
      verdict = std::get<KeyboardHookProc>(call->proc)(*key);
    } else {
      verdict = std::get<MouseHookProc>(call->proc)(std::get<MouseEvent>(call->event));
    }
    lock.lock();
    if (call->stage == HookCall::Stage::running) {
      call->stage = HookCall::Stage::done;
      call->verdict = verdict;
    }
    changed_.notify_all();
    ran = true;
  }
  return ran;
}

std::optional<Clock::SteadyTime> QueueState::next_timer_due() const {
  std::optional<Clock::SteadyTime> earliest;
  for (const auto& [id, timer] : timers_)
    if (!earliest || timer.due < *earliest) earliest = timer.due;
  return earliest;
}

bool QueueState::message_ready() const {
  if (!messages_.empty()) return true;
  const auto due = next_timer_due();
  return due && *due <= clock_->steady_now();
}

std::optional<Message> QueueState::take_message() {
  if (!messages_.empty()) {
    Message message = messages_.front();
    messages_.pop_front();
    return message;
  }
  // Timer messages come only when nothing was posted, the earliest due timer first.
  const auto now = clock_->steady_now();
  auto due = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it)
    if (it->second.due <= now && (due == timers_.end() || it->second.due < due->second.due)) due = it;
  if (due == timers_.end()) return std::nullopt;
  due->second.due = now + due->second.interval;
  return Message{msg::kTimer, due->first, 0};
}

void QueueState::sleep(std::unique_lock<std::mutex>& lock, std::optional<Clock::SteadyTime> deadline) {
  const auto timer_due = next_timer_due();
  if (timer_due && (!deadline || *timer_due < *deadline)) deadline = timer_due;
  const auto ready = [&] { return !hook_calls_.empty() || !messages_.empty() || closed_; };
  if (deadline)
    clock_->wait_until(lock, changed_, *deadline, ready);
  else
    changed_.wait(lock, ready);
}

WaitOutcome QueueState::wait(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  const auto deadline = clock_->steady_now() + timeout;
  for (;;) {
    run_hook_calls(lock);
    if (message_ready()) return WaitOutcome::message_available;
    if (closed_ || clock_->steady_now() >= deadline) return WaitOutcome::timed_out;
    sleep(lock, deadline);
  }
}

Message QueueState::get() {
  std::unique_lock lock(mutex_);
  for (;;) {
    run_hook_calls(lock);
    if (auto message = take_message()) return *message;
    if (closed_) return Message{msg::kQuit, 0, 0};
    sleep(lock, std::nullopt);
  }
}

std::optional<Message> QueueState::peek() {
  std::unique_lock lock(mutex_);
  run_hook_calls(lock);
  return take_message();
}

void QueueState::set_timer(std::uint64_t id, std::chrono::milliseconds interval) {
  std::lock_guard guard(mutex_);
  const Clock::Duration period = std::max<Clock::Duration>(interval, std::chrono::milliseconds(1));
  timers_[id] = Timer{period, clock_->steady_now() + period};
  changed_.notify_all();
}

bool QueueState::kill_timer(std::uint64_t id) {
  std::lock_guard guard(mutex_);
  return timers_.erase(id) > 0;
}

void QueueState::close() {
  std::lock_guard guard(mutex_);
  closed_ = true;
  for (auto& call : hook_calls_)
    if (call->stage == HookCall::Stage::queued) call->stage = HookCall::Stage::abandoned;
  hook_calls_.clear();
  changed_.notify_all();
}

}  // namespace tavrelo::platform
