#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

#include "platform/input_hooks.h"
#include "platform/message_queue.h"
#include "utils/clock.h"

namespace tavrelo::platform {

// One event handed to a hook procedure on its queue's thread.
struct HookCall {
  enum class Stage { queued, running, done, abandoned };

  std::variant<KeyEvent, MouseEvent> event;
  std::variant<KeyboardHookProc, MouseHookProc> proc;
  Stage stage = Stage::queued;
  HookVerdict verdict = HookVerdict::pass;
};

// The shared part of one thread's message queue: posted messages, timers and pending hook calls.
// Other threads post and call hooks; the owner thread waits and takes messages. The state lives
// on (closed) after its queue is destroyed, for the threads still holding it.
class QueueState {
 public:
  QueueState(ThreadId thread, std::shared_ptr<Clock> clock);

  ThreadId thread() const { return thread_; }

  // False once the queue is closed.
  bool post(const Message& message);
  // Runs `call` on the owner thread and waits for its verdict; a call that is not answered
  // within `timeout` (clock time), or a closed queue, lets the event pass.
  HookVerdict call_hook(const std::shared_ptr<HookCall>& call, Clock::Duration timeout);

  WaitOutcome wait(std::chrono::milliseconds timeout);
  Message get();
  std::optional<Message> peek();
  void set_timer(std::uint64_t id, std::chrono::milliseconds interval);
  bool kill_timer(std::uint64_t id);

  // Abandons pending hook calls and refuses later posts.
  void close();

 private:
  struct Timer {
    Clock::Duration interval;
    Clock::SteadyTime due;
  };

  // Runs queued hook calls with the lock released; true when one ran.
  bool run_hook_calls(std::unique_lock<std::mutex>& lock);
  bool message_ready() const;
  std::optional<Message> take_message();
  std::optional<Clock::SteadyTime> next_timer_due() const;
  // Sleeps until something arrives, the next timer falls due, or `deadline` passes.
  void sleep(std::unique_lock<std::mutex>& lock, std::optional<Clock::SteadyTime> deadline);

  const ThreadId thread_;
  const std::shared_ptr<Clock> clock_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Message> messages_;
  std::deque<std::shared_ptr<HookCall>> hook_calls_;
  std::map<std::uint64_t, Timer> timers_;
  bool closed_ = false;
};

}  // namespace tavrelo::platform
