#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "speech/dictionary/apply_dictionary.h"
#include "speech/session/live_transcription.h"

// The text steps between a raw transcript and the text the model refines: the best recognition
// alternatives, the dictionary entries worth telling the model about, fillers and stutters out, and
// the tone the refinement should take.
namespace tavrelo::speech {

// Whether two words are near enough to be the same dictionary term: their cores (ASCII punctuation
// cut from both ends) sound alike, or, both four bytes or longer and of about one length, are one
// edit apart ignoring case.
bool fuzzy_word_match(std::string_view a, std::string_view b);

// Per non-empty segment, the candidate the dictionary likes best (the first one without a
// dictionary), joined by spaces; the transcript when there is nothing to choose from.
std::string select_best_alternatives(std::string_view transcript, const RecognitionAlternatives& alternatives,
                                     const std::vector<DictionaryPair>& pairs);

// The dictionary words, in pair order, that the text or any candidate mentions or nearly mentions.
std::vector<std::string> relevant_dictionary_words(const std::vector<DictionaryPair>& pairs,
                                                   std::string_view text,
                                                   const RecognitionAlternatives& alternatives,
                                                   const std::vector<std::string>& applied_words);

// The refinement prompt's dictionary section for the relevant words (at most 200 pairs); "" when
// there is nothing to list.
std::string build_dictionary_prompt(const std::vector<DictionaryPair>& pairs,
                                    const std::vector<std::string>& relevant_words);

// Fillers ("um", "uh", ...), punctuation-only tokens and immediate repetitions out, line by line.
std::string remove_filler_words(std::string_view text);

// The prompt line for the `refinement_tone` setting.
std::string_view refinement_tone_line(std::string_view tone);

}  // namespace tavrelo::speech
