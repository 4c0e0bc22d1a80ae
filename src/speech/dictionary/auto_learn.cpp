#include "speech/dictionary/auto_learn.h"

#include <chrono>

#include "ollama/generate.h"
#include "speech/dictionary/dictionary_store.h"
#include "speech/dictionary/learned_candidates.h"
#include "speech/speech_log.h"
#include "speech/text/characters.h"
#include "speech/text_model_choice.h"
#include "utils/json.h"
#include "utils/log.h"
#include "utils/threads/runtime.h"
#include "utils/utf8.h"

namespace tavrelo::speech {

namespace {

constexpr std::string_view kFence = "```";
constexpr std::string_view kJsonFence = "```json";

// Present in any case; a failed lookup counts as absent.
bool already_in_dictionary(std::string_view word) {
  const Result<bool> present = dictionary_contains_word(word);
  return present && *present;
}

std::string percent_text(double ratio) {
  return std::to_string(static_cast<long long>(ratio * 100.0 + 0.5)) + "%";
}

// The lengths only: learned words may be names or private terms.
std::string pair_lengths(std::string_view misheard, std::string_view correct) {
  return std::to_string(utf8::count_chars(misheard)) + " chars -> " +
         std::to_string(utf8::count_chars(correct)) + " chars";
}

// True when at least one candidate was stored (or its store was tried).
bool learn_from_alignment(const std::vector<std::string>& heard,
                          const std::vector<std::string>& final_words) {
  bool learned = false;
  for (const LearnedCandidate& candidate : alignment_candidates(heard, final_words)) {
    if (candidate.confidence < kLearnThreshold || already_in_dictionary(candidate.misheard) ||
        equal_ignoring_ascii_case(candidate.misheard, candidate.correct))
      continue;
    (void)upsert_dictionary_entry(candidate.misheard, candidate.correct, true, candidate.confidence,
                                  candidate.misheard);
    log::info(kAutoLearnLogTarget, "Auto-learned dictionary replacement via sequence alignment (" +
                                       percent_text(candidate.confidence) + " confidence): " +
                                       pair_lengths(candidate.misheard, candidate.correct));
    learned = true;
  }
  return learned;
}

std::string_view strip_fences(std::string_view answer) {
  answer = utf8::trim_white_space(answer);
  while (answer.starts_with(kJsonFence)) answer.remove_prefix(kJsonFence.size());
  while (answer.starts_with(kFence)) answer.remove_prefix(kFence.size());
  while (answer.ends_with(kFence)) answer.remove_suffix(kFence.size());
  return utf8::trim_white_space(answer);
}

std::optional<std::pair<std::string, std::string>> string_pair(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto misheard = value.find("misheard");
  const auto correct = value.find("correct");
  if (misheard == value.end() || correct == value.end() || !misheard->is_string() || !correct->is_string())
    return std::nullopt;
  return std::pair{std::string(utf8::trim_white_space(misheard->get_ref<const std::string&>())),
                   std::string(utf8::trim_white_space(correct->get_ref<const std::string&>()))};
}

std::vector<std::pair<std::string, std::string>> answered_pairs(const Json& answer) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (answer.is_object()) {
    if (const auto list = answer.find("pairs"); list != answer.end() && list->is_array()) {
      for (const Json& element : *list)
        if (auto pair = string_pair(element)) pairs.push_back(std::move(*pair));
      return pairs;
    }
  }
  if (auto pair = string_pair(answer)) pairs.push_back(std::move(*pair));
  return pairs;
}

std::string without_edge_punctuation(const std::string& text) {
  return text_of(trim_characters(characters_of(text), is_punctuation_char));
}

void learn_from_model(std::string_view raw_text, std::string_view final_text,
                      const ollama::OllamaClient& client) {
  const std::optional<std::string> model = choose_refinement_model(client);
  const Result<std::string> answer = ollama::generate_with_model(
      client, auto_learn_prompt(raw_text, final_text), auto_learn_system_text(), std::nullopt, model);
  if (!answer) return;
  const Json parsed = Json::parse(strip_fences(*answer), nullptr, false);
  if (parsed.is_discarded()) return;
  for (const auto& [heard, correct] : answered_pairs(parsed)) {
    const std::string misheard = without_edge_punctuation(heard);
    const std::string replacement = without_edge_punctuation(correct);
    if (misheard.empty() || replacement.empty() || equal_ignoring_ascii_case(misheard, replacement) ||
        already_in_dictionary(misheard))
      continue;
    (void)upsert_dictionary_entry(misheard, replacement, true, kStrongConfidence, misheard);
    log::info(kAutoLearnLogTarget,
              "Auto-learned dictionary replacement via Ollama: " + pair_lengths(misheard, replacement));
    return;
  }
}

void learn(std::string_view raw_text, std::string_view final_text,
           const std::optional<ollama::OllamaClient>& client) {
  const std::string_view heard_text = utf8::trim_white_space(raw_text);
  const std::string_view typed_text = utf8::trim_white_space(final_text);
  if (heard_text.empty() || typed_text.empty() || heard_text == typed_text) return;
  const std::vector<std::string> heard = clean_words(heard_text);
  const std::vector<std::string> typed = clean_words(typed_text);
  if (!heard.empty() && !typed.empty()) {
    const WordOverlap overlap = word_overlap(heard, typed);
    if (overlap.looks_translated) {
      log::info(kAutoLearnLogTarget, "Skipping auto-learn: text pair has near-zero overlap (" +
                                         percent_text(overlap.common_ratio) +
                                         ", acoustic ratio: " + percent_text(overlap.acoustic_ratio) +
                                         ") indicating full translation");
      return;
    }
    if (learn_from_alignment(heard, typed)) return;
  }
  if (client) learn_from_model(heard_text, typed_text, *client);
}

}  // namespace

std::string auto_learn_system_text() {
  return "You are a real-time speech vocabulary correction analyzer.\n"
         "Identify specific misheard spoken words and their corresponding user corrections from acoustic "
         "transcription.\n"
         "STRICT RULES:\n"
         "1. Only extract genuine vocabulary, phonetic misrecognitions, or name misspellings.\n"
         "2. If changes are purely stylistic rewrites or punctuation edits with no clear vocabulary "
         "correction, "
         "return {\"pairs\": []}.\n"
         "3. Return ONLY a valid JSON object with keys \"misheard\" and \"correct\" or an array under "
         "\"pairs\".\n"
         "4. Output raw JSON ONLY. Do not output any markdown explanation, conversational remarks, or code "
         "fences.";
}

std::string auto_learn_prompt(std::string_view raw_text, std::string_view final_text) {
  return "Original Transcription: \"" + std::string(raw_text) + "\"\nUser Corrected Text: \"" +
         std::string(final_text) + "\"";
}

void run_auto_learn(std::string_view raw_text, std::string_view final_text,
                    const std::optional<ollama::OllamaClient>& client) {
  const auto started = std::chrono::steady_clock::now();
  learn(raw_text, final_text, client);
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  log::info(kSpeechLogTarget, "Auto-learn pass finished in " + std::to_string(elapsed.count()) + "ms");
}

void spawn_auto_learn(std::string raw_text, std::string final_text,
                      std::optional<ollama::OllamaClient> client) {
  runtime::process_runtime().spawn_blocking(
      [raw = std::move(raw_text), typed = std::move(final_text),
       client = std::move(client)](const runtime::AbortHandle&) { run_auto_learn(raw, typed, client); });
}

}  // namespace tavrelo::speech
