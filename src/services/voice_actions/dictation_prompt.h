#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "speech/settings/dictation_settings.h"

// The refinement prompts of a dictation: the editor's rules, the application being typed into,
// the tone, the output language and one worked example.
namespace tavrelo::voice_actions {

std::string dictation_system_prompt(const speech::DictationSettings& settings,
                                    const std::optional<std::string>& app_context);

// The transcript (fillers still in it), then the dictionary section and the visual note.
std::string dictation_user_prompt(const std::optional<std::string>& app_context, std::string_view corrected_text,
                                  std::string_view dictionary_section, std::string_view visual_note);

}  // namespace tavrelo::voice_actions
