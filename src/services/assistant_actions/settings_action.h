#pragma once

#include <array>
#include <string>
#include <string_view>

#include "utils/json.h"

namespace tavrelo::assistant_actions {

// The only preferences an action card may write: the assistant's own chat settings. A model's
// reply is steered by whatever the user pastes into the chat, so it must not reach the server
// address, keys or any other setting.
inline constexpr std::array<std::string_view, 7> kAssistantSettings = {
    "ai_use_custom_prompt", "ai_system_prompt",     "ai_chat_temperature",       "ai_chat_top_p",
    "ai_voice_tone",        "ai_voice_custom",      "ai_mask_entropy_threshold",
};
inline constexpr std::string_view kNotAnAssistantSetting = "not a setting the assistant may change";

struct SettingWrite {
  std::string name;
  std::string value;
};

// The preference a settings card names and the text to store: the name from "key",
// "setting_key", "setting" or "name", else inferred from the value's key; the value from the
// first value key present, "true" when there is none.
SettingWrite resolve_setting_write(const Json& payload);

bool is_assistant_setting(std::string_view name);

}  // namespace tavrelo::assistant_actions
