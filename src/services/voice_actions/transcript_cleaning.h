#pragma once

#include <string>
#include <string_view>

#include "speech/session/live_transcription.h"

// The first layer of a dictation or translation: the transcript as the recogniser and the user's
// personal dictionary make it, before any model sees it.
namespace tavrelo::voice_actions {

struct CleanedTranscript {
  std::string corrected;           // best alternatives, voice commands, dictionary replacements
  std::string dictionary_section;  // the prompt's dictionary lines, or ""
};

// Counts a dictionary hit for every word it replaces; an unreadable dictionary counts as empty.
CleanedTranscript clean_transcript(std::string_view raw_transcription,
                                   const speech::RecognitionAlternatives& alternatives);

// The voice commands and the dictionary only (spoken questions choose no alternative).
std::string clean_question(std::string_view raw_query);

}  // namespace tavrelo::voice_actions
