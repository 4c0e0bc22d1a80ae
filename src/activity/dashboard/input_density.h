#pragma once

#include <cstdint>
#include <string_view>

namespace tavrelo::activity {

struct InputDensity {
  std::uint32_t input_events = 0;
  std::uint32_t duration_seconds = 60;
};

// Reads an "input_density" event's value ("keystrokes:K;mouse:C;seconds:S;…"). Values written
// before the parts existed hold a bare count, or free text that counts by its length in bytes.
InputDensity parse_input_density(std::string_view value);

}  // namespace tavrelo::activity
