#include <ctime>

#include "services/voice_actions/action_records.h"
#include "services/voice_actions/model_request.h"
#include "services/voice_actions/transcript_cleaning.h"
#include "services/voice_actions/visual_context.h"
#include "services/voice_actions/voice_actions.h"
#include "services/web_search/grounding.h"
#include "speech/refinement/model_preload.h"
#include "speech/session/session_coordinator.h"
#include "speech/speech_log.h"
#include "speech/text_model_choice.h"
#include "utils/log.h"
#include "utils/utf8.h"
#include "variable/datetime/datetime_variables.h"

namespace tavrelo::voice_actions {

namespace {

constexpr std::string_view kAskStartedEvent = "speech://ask-anything-started";
constexpr std::string_view kAskCompletedEvent = "speech://ask-anything-completed";
constexpr std::uint64_t kGroundingResults = 3;
constexpr std::size_t kGroundingTokenBudget = 400;

std::string local_date_time(const Clock& clock) {
  const std::time_t now = std::chrono::system_clock::to_time_t(clock.now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[128];
  const std::size_t length = std::strftime(text, sizeof text, "%A, %d %B %Y %H:%M:%S %Z", &local);
  return std::string(text, length);
}

std::string ask_system_prompt(const Clock& clock, const std::string& grounding) {
  std::string prompt =
      "You are a concise, ultra-fast AI assistant answering a quick voice query.\n"
      "Current Date & Time: " +
      local_date_time(clock) +
      "\n"
      "Answer clearly, directly, and concisely in 1-3 sentences in the same language as the user's query.\n"
      "Format your response cleanly using Markdown (bold, lists, code, and links if needed).\n"
      "Avoid fluff, filler, and conversational pleasantries.\n"
      "If grounding context or screen image is provided, integrate the facts seamlessly without "
      "meta-commentary (do NOT say 'Based on the search results' or 'Looking at the screen').";
  if (!grounding.empty()) prompt += "\n\n" + grounding;
  return prompt;
}

// The results worth citing: none when web search is off, fails or finds nothing.
std::vector<web_search::WebSearchResult> grounding_results(VoiceActionHost& host, std::string_view question) {
  auto outcome = host.search_web(question, kGroundingResults);
  if (!outcome || !outcome->ok()) return {};
  return std::move(*outcome).value();
}

}  // namespace

SpeechTranscribeResult run_ask_anything_action(VoiceActionHost& host, const VoiceActionRequest& request,
                                               const ollama::OllamaClient& client) {
  if (!speech::is_meaningful_transcript(request.raw_transcription)) {
    log::info(speech::kSpeechLogTarget,
              "Ask Anything skipped: voice query is empty or contains only non-speech noise");
    return skipped_result("ask_anything", request.category, request.duration_ms);
  }
  const Clock& clock = host.clock();
  const auto started = clock.steady_now();

  const std::string question = clean_question(request.raw_transcription);
  host.emit(kAskStartedEvent, Json(question));
  log::info(speech::kSpeechLogTarget,
            "Processing Ask Anything voice query (" + std::to_string(utf8::count_chars(question)) + " chars)");

  const speech::DictationSettings settings = host.settings();
  const auto model_started = clock.steady_now();
  const auto results = grounding_results(host, question);
  const std::string grounding =
      results.empty() ? std::string() : web_search::build_web_grounding_context(results, kGroundingTokenBudget);

  ModelRequest model_request;
  model_request.system = ask_system_prompt(clock, grounding);
  model_request.keep_alive = speech::refinement_keep_alive(settings, host.memory_used_percent());
  model_request.model = speech::choose_refinement_model(client);
  log::info(speech::kSpeechLogTarget,
            "Executing Ask Anything query using model: " + model_request.model.value_or("default"));
  VisualContext visual = screen_visual_context(host, settings, client, model_request.model);
  model_request.images = std::move(visual.images);
  model_request.prompt = visual.note.empty() ? question : "User Query: " + question + visual.note;
  model_request.options = refinement_options(question);

  auto generated = generate_answer(client, model_request, "Vision-capable model rejected the screen image ",
                                   "; retrying text-only query");
  std::string answer;
  if (generated.ok()) {
    answer = std::string(utf8::trim_white_space(generated.value()));
  } else {
    log::warn(speech::kSpeechLogTarget, "Ollama failed for Ask Anything voice query: " + generated.error_text());
    answer = "Error generating answer via local AI: " + generated.error_text();
  }
  variable::datetime::expand_datetime_variables(answer, clock);
  if (!results.empty()) answer = web_search::append_source_citations(answer, results);

  const bool superseded = request.session_id && host.current_session_id() != *request.session_id;
  if (!superseded) {
    host.show_answer_overlay();
    log::info(speech::kSpeechLogTarget,
              "Ask Anything completion emitted (total_ms=" + std::to_string(milliseconds_since(clock, started)) + ")");
    host.emit(kAskCompletedEvent, Json(answer));
    host.refocus_answer_overlay_later();
  }

  const SpeechTranscribeResult result = finished_result("ask_anything", request.raw_transcription, answer,
                                                         request.duration_ms, request.category, 140.0);
  (void)store_action_history("ask_anything", result, std::nullopt, clock);
  log::info(speech::kSpeechLogTarget,
            "Ask Anything response generated (" + std::to_string(result.word_count) + " words in " +
                std::to_string(result.duration_ms) + "ms) | " +
                action_timings(milliseconds_since(clock, model_started), milliseconds_since(clock, started))
                    .dump());
  return result;
}

}  // namespace tavrelo::voice_actions
