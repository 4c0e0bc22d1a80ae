#include "services/assistant_actions/settings_action.h"

#include <algorithm>

#include "services/assistant_actions/payload_fields.h"

namespace tavrelo::assistant_actions {

namespace {

struct InferredName {
  KeyList value_keys;
  std::string_view preference;
};

const InferredName kInferredNames[] = {
    {{"use_custom_prompt", "ai_use_custom_prompt"}, "ai_use_custom_prompt"},
    {{"system_prompt", "ai_system_prompt"}, "ai_system_prompt"},
    {{"temperature", "ai_chat_temperature"}, "ai_chat_temperature"},
    {{"top_p", "ai_chat_top_p"}, "ai_chat_top_p"},
};

constexpr std::string_view kValueKeys[] = {
    "value",       "val",         "setting_value", "use_custom_prompt",   "ai_use_custom_prompt", "system_prompt",
    "ai_system_prompt", "temperature", "ai_chat_temperature", "top_p",   "ai_chat_top_p",
};

bool has_any(const Json& payload, KeyList keys) {
  return std::ranges::any_of(keys, [&](std::string_view key) { return payload_member(payload, key) != nullptr; });
}

std::string setting_name(const Json& payload) {
  if (auto named = payload_text(payload, {"key", "setting_key", "setting", "name"})) return *named;
  for (const InferredName& inferred : kInferredNames) {
    if (has_any(payload, inferred.value_keys)) return std::string(inferred.preference);
  }
  return "ai_use_custom_prompt";
}

std::string setting_value(const Json& payload) {
  for (std::string_view key : kValueKeys) {
    if (const Json* member = payload_member(payload, key)) return value_as_preference_text(*member);
  }
  return "true";
}

}  // namespace

SettingWrite resolve_setting_write(const Json& payload) {
  return {setting_name(payload), setting_value(payload)};
}

bool is_assistant_setting(std::string_view name) {
  return std::ranges::find(kAssistantSettings, name) != kAssistantSettings.end();
}

}  // namespace tavrelo::assistant_actions
