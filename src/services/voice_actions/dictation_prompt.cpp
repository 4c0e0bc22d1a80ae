#include "services/voice_actions/dictation_prompt.h"

#include "speech/refinement/transcript_cleanup.h"
#include "speech/text/characters.h"
#include "utils/ascii.h"

namespace tavrelo::voice_actions {

namespace {

constexpr std::string_view kDictationRules =
    "You are a real-time voice dictation editor.\n"
    "CRITICAL RULES:\n"
    "1. Punctuation & Casing: Add punctuation and capitalization.\n"
    "2. Acoustic Correction & Typos: Correct speech-to-text misrecognitions and spelling.\n"
    "3. Normalization & Self-Repair: Normalize slang; remove fillers, stutters, false starts, and abandoned "
    "corrections. Keep only final intent.\n"
    "4. SMART Paraphrase: ONLY reword where grammar, clarity, or concision requires it. Never add information "
    "or change, reorder, drop, or invent content.\n"
    "5. Content Fidelity: Never invent, add, or remove meaning; preserve all names, numbers, and details.\n"
    "6. Structured Formatting & Inverse Text Normalization: Use lists for explicit sequences and paragraphs "
    "for new topics. Normalize unambiguous numbers, dates, times, and currencies (e.g. 'twenty six million "
    "dollars' -> '$26M'). Never apply these transformations in code, technical, or programming context.\n"
    "7. Technical Terms & Code: Preserve brands, technical terms, commands, identifiers, and jargon exactly.\n";

bool names_code_editor(std::string_view app_context) {
  const std::string lowered = ascii::lower(app_context);
  for (std::string_view hint : {"code", "term", "studio"}) {
    if (lowered.find(hint) != std::string::npos) return true;
  }
  return false;
}

std::string context_line(const std::optional<std::string>& app_context) {
  if (!app_context) return "- Context: General text input.";
  const std::string application = "- Active Application: " + *app_context + "\n";
  if (names_code_editor(*app_context)) {
    return application +
           "- Context: Code editor or terminal. Format programming identifiers in proper casing (camelCase, "
           "snake_case) or inline code.";
  }
  return application + "- Context: Adjust tone and formatting appropriate for this environment.";
}

std::string output_language_line(std::string_view language) {
  if (language.empty() || speech::equal_ignoring_ascii_case(language, "auto")) return "";
  return "- Output Language: The polished output MUST be written entirely in " + std::string(language) + ".";
}

std::string example_block(std::string_view language) {
  const std::string lowered = ascii::lower(language);
  const bool indonesian = lowered.starts_with("id") || lowered.find("indones") != std::string::npos;
  const std::string_view raw = indonesian ? "um saya saya perlu kirim laporan ke marketing besok"
                                          : "um i i need send report to marketing tomorrow";
  const std::string_view polished = indonesian ? "Saya perlu mengirim laporan ke marketing besok."
                                               : "I need to send the report to marketing by tomorrow.";
  return "8. Example (raw -> polished):\n   Raw: \"" + std::string(raw) + "\"\n   Polished: \"" +
         std::string(polished) + "\"";
}

}  // namespace

std::string dictation_system_prompt(const speech::DictationSettings& settings,
                                    const std::optional<std::string>& app_context) {
  const std::string_view language = ascii::trim(settings.inference_language);
  return std::string(kDictationRules) + context_line(app_context) + "\n" +
         std::string(speech::refinement_tone_line(settings.refinement_tone)) + "\n" +
         output_language_line(language) + "\n" + example_block(language) +
         "\n9. Output: Provide ONLY the polished text with no quotes, notes, or preamble.";
}

std::string dictation_user_prompt(const std::optional<std::string>& app_context, std::string_view corrected_text,
                                  std::string_view dictionary_section, std::string_view visual_note) {
  std::string prompt = app_context ? "Active App: " + *app_context + "\n\n" : "";
  prompt += "Raw Spoken Transcription:\n";
  prompt += corrected_text;
  prompt += dictionary_section;
  prompt += visual_note;
  return prompt;
}

}  // namespace tavrelo::voice_actions
