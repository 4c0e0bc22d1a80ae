#pragma once

#include <string_view>

#include "platform/input_injection.h"
#include "utils/clock.h"
#include "utils/result.h"

namespace tavrelo::clipboard {

inline constexpr std::string_view kSimulateError = "SimulateError";

// Left Ctrl down, C down, C up, left Ctrl up, one injection call each and no pause between them,
// then 150 ms for the application to answer the copy. A call the system refuses ends it there
// with "SimulateError".
Status simulate_copy(platform::InputInjection& injection, Clock& clock);

}  // namespace tavrelo::clipboard
