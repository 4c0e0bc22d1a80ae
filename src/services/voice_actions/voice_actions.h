#pragma once

#include "ollama/client.h"
#include "services/voice_actions/action_figures.h"
#include "services/voice_actions/voice_action_host.h"

// The three things a voice session's transcript becomes: typed text (dictation), typed
// translation, or an answer shown in the speech overlay. None of them fails: every failure inside
// ends in a usable result. Transcripts, typed text, questions and answers are never logged.
namespace tavrelo::voice_actions {

SpeechTranscribeResult run_dictation_action(VoiceActionHost& host, const VoiceActionRequest& request,
                                            const ollama::OllamaClient& client);

SpeechTranscribeResult run_translation_action(VoiceActionHost& host, const VoiceActionRequest& request,
                                              const ollama::OllamaClient& client);

SpeechTranscribeResult run_ask_anything_action(VoiceActionHost& host, const VoiceActionRequest& request,
                                               const ollama::OllamaClient& client);

}  // namespace tavrelo::voice_actions
