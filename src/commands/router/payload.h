#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "utils/json.h"

namespace tavrelo::commands {

using Bytes = std::vector<std::uint8_t>;

// What a page sends with a call: a JSON object of named arguments, or a raw byte body.
using Payload = std::variant<Json, Bytes>;

}  // namespace tavrelo::commands
