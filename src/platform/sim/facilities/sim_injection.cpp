#include "platform/sim/facilities/sim_injection.h"

namespace tavrelo::platform::sim {

std::uint32_t SimInjection::send_input(std::span<const InputRecord> records) {
  if (records.empty()) return 0;
  std::vector<InputItem> items;
  items.reserve(records.size());
  {
    std::lock_guard guard(core_.mutex);
    core_.injection_calls.push({{records.begin(), records.end()}, core_.clock->steady_now()});
    const std::uint64_t call = core_.injection_calls.total();
    for (const InputRecord& record : records) items.emplace_back(KeyInput{record, true, call});
  }
  core_.injection_sent.notify_all();
  pipeline_.enqueue(std::move(items));
  return static_cast<std::uint32_t>(records.size());
}

}  // namespace tavrelo::platform::sim
