#pragma once

#include <optional>
#include <string>
#include <string_view>

// The prompts of a voice translation between English and Indonesian.
namespace tavrelo::voice_actions {

struct LanguagePair {
  std::string_view source;
  std::string_view target;
};

// "en" translates from Indonesian into English; every other target from English into Indonesian.
LanguagePair translation_languages(std::string_view target_lang);

std::string translation_system_prompt(LanguagePair languages, const std::optional<std::string>& app_context,
                                      std::string_view refinement_tone);

std::string translation_user_prompt(LanguagePair languages, const std::optional<std::string>& app_context,
                                    std::string_view corrected_text, std::string_view dictionary_section,
                                    std::string_view visual_note);

}  // namespace tavrelo::voice_actions
