#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/companion/companion_settings.h"

namespace tavrelo::companion {

// The line of an exactly named tone ("Professional", "Friendly", "Concise"); none for any other.
std::optional<std::string_view> tone_line(const std::optional<std::string>& voice_tone);

// The reference documents as prompt material: one tagged block per usable {name, content}
// element (content cut to 500 tokens), empty when there is none.
std::string reference_documents_text(std::string_view ref_documents_json);

// The instruction, the style lines, the reference documents under their untrusted-data note and
// the grounding block, in that order.
std::string build_companion_system_prompt(const CompanionSettings& settings, std::string_view grounding);

}  // namespace tavrelo::companion
