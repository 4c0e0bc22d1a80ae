#include "services/voice_actions/action_records.h"
#include "services/voice_actions/model_request.h"
#include "services/voice_actions/transcript_cleaning.h"
#include "services/voice_actions/translation_prompt.h"
#include "services/voice_actions/visual_context.h"
#include "services/voice_actions/voice_actions.h"
#include "speech/refinement/model_preload.h"
#include "speech/refinement/transcript_cleanup.h"
#include "speech/session/session_coordinator.h"
#include "speech/speech_log.h"
#include "speech/text_model_choice.h"
#include "utils/log.h"
#include "utils/utf8.h"

namespace tavrelo::voice_actions {

SpeechTranscribeResult run_translation_action(VoiceActionHost& host, const VoiceActionRequest& request,
                                              const ollama::OllamaClient& client) {
  if (!speech::is_meaningful_transcript(request.raw_transcription)) {
    log::info(speech::kSpeechLogTarget,
              "Translation skipped: transcription is empty or contains only non-speech noise");
    return skipped_result("translate", request.category, request.duration_ms);
  }
  const Clock& clock = host.clock();
  const auto started = clock.steady_now();

  const CleanedTranscript cleaned = clean_transcript(request.raw_transcription, request.alternatives);
  const LanguagePair languages = translation_languages(request.target_lang);
  const speech::DictationSettings settings = host.settings();
  const std::string layer_one = speech::remove_filler_words(cleaned.corrected);

  const auto refine_started = clock.steady_now();
  ModelRequest model_request;
  model_request.keep_alive = speech::refinement_keep_alive(settings, host.memory_used_percent());
  model_request.model = speech::choose_refinement_model(client);
  log::info(speech::kSpeechLogTarget,
            "Executing Layer 2 Translation using model: " + model_request.model.value_or("default"));
  VisualContext visual = window_visual_context(host, settings, client, model_request.model, cleaned.corrected);
  model_request.images = std::move(visual.images);
  model_request.system = translation_system_prompt(languages, request.app_context, settings.refinement_tone);
  model_request.prompt = translation_user_prompt(languages, request.app_context, cleaned.corrected,
                                                 cleaned.dictionary_section, visual.note);
  model_request.options = refinement_options(cleaned.corrected);

  std::string final_text = layer_one;
  auto answer = generate_answer(client, model_request, "Vision-capable model rejected the image ",
                                "; retrying text-only translation");
  if (!answer.ok()) {
    log::warn(speech::kSpeechLogTarget,
              "Ollama translation failed (" + answer.error_text() + "); falling back to source text");
  } else if (std::string tidied = tidy_model_answer(answer.value()); !tidied.empty()) {
    final_text = std::move(tidied);
  }

  const SpeechTranscribeResult result = finished_result("translate", request.raw_transcription, final_text,
                                                         request.duration_ms, request.category, 130.0);
  const StoredAction stored = store_action_history("translate", result, request.target_lang, clock);
  record_speech_event(database::AnalyticsAction::SpeechTranslated, result, stored.timestamp_ms);
  log::info(speech::kSpeechLogTarget,
            "Voice translation processed (-> " + request.target_lang + "): " + std::to_string(result.word_count) +
                " words, " + one_decimal_text(result.wpm) + " WPM in " + std::to_string(result.duration_ms) +
                "ms (category: " + result.category + ") | " +
                action_timings(milliseconds_since(clock, refine_started), milliseconds_since(clock, started))
                    .dump());

  const bool superseded = request.session_id && host.current_session_id() != *request.session_id;
  if (!superseded && !utf8::trim_white_space(final_text).empty()) host.deliver_text(final_text, "Voice Translation");
  return result;
}

}  // namespace tavrelo::voice_actions
