#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "utils/json.h"

// Reading an action card's payload. A payload that is not an object has no keys; text is read
// only from JSON strings, so a key holding another type counts as absent.
namespace tavrelo::assistant_actions {

using KeyList = std::initializer_list<std::string_view>;

// The member `key`, or null when the payload has none.
const Json* payload_member(const Json& payload, std::string_view key);

// The first of `keys` the payload has; only that one is read, and only when it is a string.
std::optional<std::string> payload_text(const Json& payload, KeyList keys);

// The member's integer when it is a JSON integer, else `fallback`.
std::int64_t payload_integer_or(const Json& payload, std::string_view key, std::int64_t fallback);

// True when `key` holds a JSON boolean, which is returned.
std::optional<bool> payload_boolean(const Json& payload, std::string_view key);

// Any JSON value as a preference text: booleans "true"/"false", strings themselves, everything
// else (numbers, null, arrays, objects) its JSON text.
std::string value_as_preference_text(const Json& value);

}  // namespace tavrelo::assistant_actions
