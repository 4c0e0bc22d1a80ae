#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/types.h"
#include "utils/result.h"

// Per-thread message queues: the loop a hook thread, a clipboard listener or a session listener
// runs. Hook procedures, clipboard change notices, session events, timers and posted thread
// messages all reach their thread through its queue.
namespace tavrelo::platform {

struct Message {
  std::uint32_t id = 0;
  std::uint64_t wparam = 0;
  std::int64_t lparam = 0;
  bool operator==(const Message&) const = default;
};

namespace msg {
inline constexpr std::uint32_t kQuit = 0x0012;
inline constexpr std::uint32_t kTimer = 0x0113;           // wparam: the timer id
inline constexpr std::uint32_t kSessionChange = 0x02B1;   // wparam: a session_reason
inline constexpr std::uint32_t kPowerBroadcast = 0x0218;  // wparam: a power_event
inline constexpr std::uint32_t kClipboardUpdate = 0x031D;
inline constexpr std::uint32_t kApp = 0x8000;  // first code free for the program's own messages
}  // namespace msg

enum class WaitOutcome { message_available, timed_out };

// The message queue of the thread that opened it. Every member except `thread_id` must be called
// on that thread: hook procedures installed on this queue run inside `wait`, `get` and `peek`.
// Destroying the queue uninstalls its hooks and listeners; later posts to its id fail.
class MessageQueue {
 public:
  virtual ~MessageQueue() = default;

  virtual ThreadId thread_id() const = 0;

  // Blocks until a message (or a due timer) is waiting or `timeout` has passed on the clock,
  // running hook procedures meanwhile. Does not remove the message.
  virtual WaitOutcome wait(std::chrono::milliseconds timeout) = 0;
  // Blocks until a message is available and removes it; a message with id `msg::kQuit` ends a loop.
  virtual Message get() = 0;
  // Removes and returns a waiting message, if any, without blocking.
  virtual std::optional<Message> peek() = 0;

  // A periodic timer: a `msg::kTimer` message with `wparam` = id each time `interval` has passed
  // and no other message was waiting. Setting an existing id restarts it.
  virtual void set_timer(std::uint64_t id, std::chrono::milliseconds interval) = 0;
  virtual bool kill_timer(std::uint64_t id) = 0;
};

class Messaging {
 public:
  virtual ~Messaging() = default;

  // Opens the calling thread's queue. A thread has at most one open queue.
  virtual Result<std::unique_ptr<MessageQueue>> open_queue() = 0;
  // Posts to the queue of `thread`; false when that thread has no open queue.
  virtual bool post_thread_message(ThreadId thread, Message message) = 0;
  // The id the platform gives the calling thread (the same as its queue's `thread_id`).
  virtual ThreadId current_thread_id() = 0;
};

}  // namespace tavrelo::platform
