#include "services/voice_actions/translation_prompt.h"

#include "speech/refinement/transcript_cleanup.h"
#include "speech/text/characters.h"
#include "utils/ascii.h"

namespace tavrelo::voice_actions {

namespace {

constexpr std::string_view kEnglish = "English";
constexpr std::string_view kIndonesian = "Indonesian";

std::string translation_context_line(const std::optional<std::string>& app_context) {
  if (!app_context) return "- Target Context: General translation.";
  return "- Target Context: Active in " + *app_context +
         ". Keep formatting and technical terms natural for this environment.";
}

std::string translation_example_block(LanguagePair languages) {
  const bool into_indonesian = speech::equal_ignoring_ascii_case(ascii::trim(languages.target), "indonesian");
  const std::string_view spoken = into_indonesian
                                      ? "um we uh need to, like, finalize the sprint backlog before, ya, the retro"
                                      : "eh gimana ya, kita perlu, anu, finalize sprint backlog sebelum retro";
  const std::string_view translated = into_indonesian ? "Kita perlu menyelesaikan sprint backlog sebelum retro."
                                                      : "We need to finalize the sprint backlog before the retro.";
  return "7. Example (" + std::string(languages.source) + " -> " + std::string(languages.target) +
         "):\n   Spoken: \"" + std::string(spoken) + "\"\n   Translated: \"" + std::string(translated) + "\"";
}

}  // namespace

LanguagePair translation_languages(std::string_view target_lang) {
  if (target_lang == "en") return {kIndonesian, kEnglish};
  return {kEnglish, kIndonesian};
}

std::string translation_system_prompt(LanguagePair languages, const std::optional<std::string>& app_context,
                                      std::string_view refinement_tone) {
  const std::string source(languages.source);
  const std::string target(languages.target);
  return "You are an expert real-time bilingual voice translator.\n"
         "Translate accurately, fluently, and idiomatically from " +
         source + " to " + target +
         ".\n"
         "\n"
         "CRITICAL RULES:\n"
         "1. Translation Accuracy: Convey the exact meaning, tone, and nuance from " +
         source + " into natural " + target +
         ".\n"
         "2. Acoustic Correction: Before translating, correct speech-to-text acoustic misrecognitions and "
         "spelling mistakes in the spoken source (e.g. 'bussiness' -> 'business', 'sprint backlok' -> 'sprint "
         "backlog').\n"
         "3. Terminology Integrity: Strictly preserve technical terms, programming identifiers, commands, brand "
         "names, and domain-specific terminology in their original English/standard form. NEVER translate "
         "technical jargon literally.\n"
         "4. Disfluency Removal: Remove spoken filler words, hesitations, stutters, false starts, and abandoned "
         "corrections (e.g. 'um', 'uh', 'anu', 'eh', 'ya kan', 'kayak gitu', \"I I\", \"let's go to\xE2\x80\x94 I "
         "mean the park\"). Translate only the speaker's final, corrected intent.\n"
         "5. Clean Formatting: Add appropriate punctuation and capitalization.\n"
         "6. Content Fidelity: Never invent, add, or remove meaning \xE2\x80\x94 translate exactly what the "
         "speaker said, only cleaned and corrected.\n" +
         translation_context_line(app_context) + "\n" + std::string(speech::refinement_tone_line(refinement_tone)) + "\n" +
         translation_example_block(languages) + "\n8. Output: Provide ONLY the translated text with zero quotes, preamble, or notes.";
}

std::string translation_user_prompt(LanguagePair languages, const std::optional<std::string>& app_context,
                                    std::string_view corrected_text, std::string_view dictionary_section,
                                    std::string_view visual_note) {
  std::string prompt = app_context ? "Active App: " + *app_context + "\n" : "";
  prompt += "Source Language: " + std::string(languages.source) + "\nTarget Language: " +
            std::string(languages.target) + "\n\nSpoken Text:\n";
  prompt += corrected_text;
  prompt += dictionary_section;
  prompt += visual_note;
  return prompt;
}

}  // namespace tavrelo::voice_actions
