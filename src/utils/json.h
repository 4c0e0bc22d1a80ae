#pragma once

#include <nlohmann/json.hpp>

namespace tavrelo {

// Keys keep their insertion order, so records serialise with their fields in declaration order.
using Json = nlohmann::ordered_json;

}  // namespace tavrelo
