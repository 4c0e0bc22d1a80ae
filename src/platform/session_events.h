#pragma once

#include <cstdint>

#include "platform/message_queue.h"
#include "utils/result.h"

// Session (logon, lock, unlock) and power (suspend, resume) notifications, delivered as
// `msg::kSessionChange` and `msg::kPowerBroadcast` to the queues that registered for them.
namespace tavrelo::platform {

namespace session_reason {
inline constexpr std::uint64_t kConsoleConnect = 1;
inline constexpr std::uint64_t kConsoleDisconnect = 2;
inline constexpr std::uint64_t kLogon = 5;
inline constexpr std::uint64_t kLogoff = 6;
inline constexpr std::uint64_t kLock = 7;
inline constexpr std::uint64_t kUnlock = 8;
}  // namespace session_reason

namespace power_event {
inline constexpr std::uint64_t kSuspend = 4;
inline constexpr std::uint64_t kResumeCritical = 6;
inline constexpr std::uint64_t kResumeSuspend = 7;
inline constexpr std::uint64_t kResumeAutomatic = 18;
}  // namespace power_event

class SessionEvents {
 public:
  virtual ~SessionEvents() = default;

  virtual Status register_queue(MessageQueue& queue) = 0;
  virtual bool unregister_queue(MessageQueue& queue) = 0;
};

}  // namespace tavrelo::platform
