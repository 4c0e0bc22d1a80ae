#include "services/assistant_actions/payload_fields.h"

namespace tavrelo::assistant_actions {

const Json* payload_member(const Json& payload, std::string_view key) {
  if (!payload.is_object()) return nullptr;
  const auto found = payload.find(key);
  return found == payload.end() ? nullptr : &*found;
}

std::optional<std::string> payload_text(const Json& payload, KeyList keys) {
  for (std::string_view key : keys) {
    const Json* member = payload_member(payload, key);
    if (!member) continue;
    if (!member->is_string()) return std::nullopt;
    return member->get<std::string>();
  }
  return std::nullopt;
}

std::int64_t payload_integer_or(const Json& payload, std::string_view key, std::int64_t fallback) {
  const Json* member = payload_member(payload, key);
  if (member && member->is_number_integer()) return member->get<std::int64_t>();
  return fallback;
}

std::optional<bool> payload_boolean(const Json& payload, std::string_view key) {
  const Json* member = payload_member(payload, key);
  if (member && member->is_boolean()) return member->get<bool>();
  return std::nullopt;
}

std::string value_as_preference_text(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

}  // namespace tavrelo::assistant_actions
