#include "services/voice_actions/transcript_cleaning.h"

#include "services/voice_actions/voice_commands.h"
#include "speech/dictionary/apply_dictionary.h"
#include "speech/dictionary/dictionary_store.h"
#include "speech/refinement/transcript_cleanup.h"

namespace tavrelo::voice_actions {

namespace {

std::vector<speech::DictionaryPair> dictionary_pairs() {
  auto pairs = speech::load_dictionary_pairs();
  return pairs.ok() ? std::move(pairs).value() : std::vector<speech::DictionaryPair>{};
}

speech::AppliedDictionary apply_and_count(std::string_view text, const std::vector<speech::DictionaryPair>& pairs) {
  speech::AppliedDictionary applied = speech::apply_dictionary(text, pairs);
  for (const std::string& word : applied.applied_words) (void)speech::record_dictionary_hit(word);
  return applied;
}

}  // namespace

CleanedTranscript clean_transcript(std::string_view raw_transcription,
                                   const speech::RecognitionAlternatives& alternatives) {
  const auto pairs = dictionary_pairs();
  const std::string chosen = speech::select_best_alternatives(raw_transcription, alternatives, pairs);
  const std::string commanded = apply_voice_commands(chosen);
  speech::AppliedDictionary applied = apply_and_count(commanded, pairs);
  const auto relevant =
      speech::relevant_dictionary_words(pairs, commanded, alternatives, applied.applied_words);
  return CleanedTranscript{.corrected = std::move(applied.text),
                           .dictionary_section = speech::build_dictionary_prompt(pairs, relevant)};
}

std::string clean_question(std::string_view raw_query) {
  return apply_and_count(apply_voice_commands(raw_query), dictionary_pairs()).text;
}

}  // namespace tavrelo::voice_actions
