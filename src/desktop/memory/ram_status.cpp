#include "desktop/memory/ram_status.h"

#include <algorithm>
#include <cmath>

#include "utils/json_writer.h"

namespace tavrelo::memory {

namespace {

constexpr double kBytesPerGib = 1024.0 * 1024.0 * 1024.0;

// std::round takes halves away from zero.
float one_decimal(float value) {
  return std::round(value * 10.0f) / 10.0f;
}

}  // namespace

SystemRamStatus ram_status_of(const platform::MemoryStatus& memory, float threshold) {
  const std::uint64_t total = memory.total_bytes;
  const std::uint64_t used = total - std::min(memory.available_bytes, total);
  const float percentage =
      total == 0 ? 0.0f : static_cast<float>(static_cast<double>(used) / static_cast<double>(total) * 100.0);
  SystemRamStatus status;
  status.percentage = one_decimal(percentage);
  status.total_gb = one_decimal(static_cast<float>(static_cast<double>(total) / kBytesPerGib));
  status.used_gb = one_decimal(static_cast<float>(static_cast<double>(used) / kBytesPerGib));
  status.is_throttled = threshold > 0.0f && percentage >= threshold;
  return status;
}

SystemRamStatus read_system_ram_status(platform::SystemInfo& system, float threshold) {
  return ram_status_of(system.memory_status(), threshold);
}

Json to_json(const SystemRamStatus& status) {
  Json object = Json::object();
  object["percentage"] = json::float32_number(status.percentage);
  object["total_gb"] = json::float32_number(status.total_gb);
  object["used_gb"] = json::float32_number(status.used_gb);
  object["is_throttled"] = status.is_throttled;
  return object;
}

}  // namespace tavrelo::memory
