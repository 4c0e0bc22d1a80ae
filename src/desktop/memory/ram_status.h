#pragma once

#include "platform/system_info.h"
#include "utils/json.h"

namespace tavrelo::memory {

// Physical memory in use, each number rounded to one decimal, and whether use has reached the
// threshold.
struct SystemRamStatus {
  float percentage = 0;
  float total_gb = 0;
  float used_gb = 0;
  bool is_throttled = false;
};

// Throttled when `threshold` is above 0 and the unrounded percentage has reached it; a total of 0
// counts as 0 % used.
SystemRamStatus ram_status_of(const platform::MemoryStatus& memory, float threshold);
SystemRamStatus read_system_ram_status(platform::SystemInfo& system, float threshold);

// {percentage, total_gb, used_gb, is_throttled}, the numbers in their shortest decimal form.
Json to_json(const SystemRamStatus& status);

}  // namespace tavrelo::memory
