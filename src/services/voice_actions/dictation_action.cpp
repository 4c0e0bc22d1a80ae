#include "ollama/generate.h"
#include "services/voice_actions/action_records.h"
#include "services/voice_actions/dictation_prompt.h"
#include "services/voice_actions/model_request.h"
#include "services/voice_actions/transcript_cleaning.h"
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

namespace {

constexpr std::string_view kRefinementTokenEvent = "speech://refinement-token";

// Tokens go to the overlay as they arrive, until a newer session starts: what came until then is
// the answer.
Result<std::string> stream_refinement(VoiceActionHost& host, const VoiceActionRequest& request,
                                      const ollama::OllamaClient& client, const ModelRequest& model_request) {
  const auto current = [&] { return !request.session_id || host.current_session_id() == *request.session_id; };
  return ollama::generate_stream(client, model_request.prompt, model_request.system, model_request.options,
                                 model_request.model, model_request.keep_alive,
                                 [&](const ollama::GenerateResponse& piece) {
                                   if (!current()) return false;
                                   host.emit(kRefinementTokenEvent, Json(piece.response));
                                   return true;
                                 });
}

Result<std::string> refine(VoiceActionHost& host, const VoiceActionRequest& request,
                           const ollama::OllamaClient& client, const ModelRequest& model_request,
                           bool streaming) {
  if (!model_request.images.empty()) {
    return generate_answer(client, model_request, "Vision-capable model rejected the image ",
                           "; retrying text-only refinement");
  }
  if (streaming) {
    auto streamed = stream_refinement(host, request, client, model_request);
    if (streamed.ok()) return streamed;
    log::warn(speech::kSpeechLogTarget, "Streaming Layer 2 refinement failed (" + streamed.error_text() +
                                            "); falling back to non-streaming");
  }
  return generate_text_only(client, model_request);
}

}  // namespace

SpeechTranscribeResult run_dictation_action(VoiceActionHost& host, const VoiceActionRequest& request,
                                            const ollama::OllamaClient& client) {
  if (!speech::is_meaningful_transcript(request.raw_transcription)) {
    log::info(speech::kSpeechLogTarget,
              "Dictation skipped: transcription is empty or contains only non-speech noise");
    return skipped_result("dictate", request.category, request.duration_ms);
  }
  const Clock& clock = host.clock();
  const auto started = clock.steady_now();

  const CleanedTranscript cleaned = clean_transcript(request.raw_transcription, request.alternatives);
  const speech::DictationSettings settings = host.settings();
  const bool verbatim = settings.transcription_mode == "verbatim";
  const std::string layer_one = verbatim ? cleaned.corrected : speech::remove_filler_words(cleaned.corrected);

  const auto refine_started = clock.steady_now();
  std::string final_text = layer_one;
  if (!verbatim) {
    ModelRequest model_request;
    model_request.keep_alive = speech::refinement_keep_alive(settings, host.memory_used_percent());
    model_request.model = speech::choose_refinement_model(client);
    log::info(speech::kSpeechLogTarget,
              "Executing Layer 2 Dictation Refinement using model: " + model_request.model.value_or("default"));
    VisualContext visual = window_visual_context(host, settings, client, model_request.model, cleaned.corrected);
    model_request.images = std::move(visual.images);
    model_request.system = dictation_system_prompt(settings, request.app_context);
    model_request.prompt =
        dictation_user_prompt(request.app_context, cleaned.corrected, cleaned.dictionary_section, visual.note);
    model_request.options = refinement_options(cleaned.corrected);

    auto answer = refine(host, request, client, model_request, settings.streaming_refinement);
    if (!answer.ok()) {
      log::warn(speech::kSpeechLogTarget, "Ollama Layer 2 refinement unavailable (" + answer.error_text() +
                                              "); using Layer 1 acoustic output");
    } else if (std::string tidied = tidy_model_answer(answer.value()); !tidied.empty()) {
      final_text = std::move(tidied);
    }
  }

  const SpeechTranscribeResult result = finished_result("dictate", request.raw_transcription, final_text,
                                                         request.duration_ms, request.category, 130.0);
  const StoredAction stored = store_action_history("dictation", result, std::nullopt, clock);
  record_speech_event(database::AnalyticsAction::SpeechDictated, result, stored.timestamp_ms);
  log::info(speech::kSpeechLogTarget,
            "Dictation processed: " + std::to_string(result.word_count) + " words, " + one_decimal_text(result.wpm) +
                " WPM in " + std::to_string(result.duration_ms) + "ms (category: " + result.category + ") | " +
                action_timings(milliseconds_since(clock, refine_started), milliseconds_since(clock, started)).dump());

  const bool superseded = request.session_id && host.current_session_id() != *request.session_id;
  if (!superseded && !utf8::trim_white_space(final_text).empty()) {
    const platform::WindowHandle target = host.deliver_text(final_text, "Voice Dictation");
    if (stored.history_id && result.word_count > 0) {
      host.start_post_hoc_tracking(final_text, *stored.history_id, target);
    }
  }
  if (settings.personalization_enabled) host.learn_from_dictation(request.raw_transcription, final_text, client);
  return result;
}

}  // namespace tavrelo::voice_actions
