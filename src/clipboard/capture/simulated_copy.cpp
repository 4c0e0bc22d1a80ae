#include "clipboard/capture/simulated_copy.h"

#include <array>
#include <chrono>
#include <span>
#include <string>

namespace tavrelo::clipboard {

namespace {

using platform::InputRecord;

constexpr platform::VirtualKey kCopyKey = platform::vk::kA + ('C' - 'A');
constexpr std::chrono::milliseconds kCopySettleTime{150};

}  // namespace

Status simulate_copy(platform::InputInjection& injection, Clock& clock) {
  std::array events = {
      InputRecord::key(platform::vk::kLeftControl, false),
      InputRecord::key(kCopyKey, false),
      InputRecord::key(kCopyKey, true),
      InputRecord::key(platform::vk::kLeftControl, true),
  };
  for (InputRecord& event : events) event.extra_info = platform::kOwnInputMark;
  for (const InputRecord& event : events)
    if (injection.send_input(std::span(&event, 1)) == 0) return Error(std::string(kSimulateError));
  clock.sleep_for(kCopySettleTime);
  return {};
}

}  // namespace tavrelo::clipboard
