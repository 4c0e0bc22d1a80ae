#pragma once

#include <cstdint>

#include "platform/message_queue.h"

// The program's own thread and window messages of the typing and clipboard subsystems.
namespace tavrelo::keyboard {

inline constexpr std::uint32_t kReinstallHooks = platform::msg::kApp + 1;       // to the hook thread
inline constexpr std::uint32_t kReregisterClipboard = platform::msg::kApp + 2;  // to the clipboard monitor
inline constexpr std::uint32_t kHookHeartbeat = platform::msg::kApp + 3;        // to the hook thread
inline constexpr std::uint32_t kWakeTriggerWorker = platform::msg::kApp + 4;    // to the hook thread

}  // namespace tavrelo::keyboard
