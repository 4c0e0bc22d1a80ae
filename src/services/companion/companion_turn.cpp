#include "services/companion/companion_turn.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/tokenizer/token_counter.h"
#include "ollama/ai_requests.h"
#include "ollama/chat.h"
#include "sensitive_detector/masking.h"
#include "services/assistant/ai_feature_event.h"
#include "services/companion/companion_prompt.h"
#include "services/companion/companion_settings.h"
#include "services/companion/companion_store.h"
#include "services/companion/session_title.h"
#include "services/web_search/grounding.h"
#include "services/web_search/web_search.h"
#include "utils/clock.h"
#include "variable/datetime/datetime_variables.h"

namespace tavrelo::companion {

namespace {

constexpr std::size_t kMessageTokens = 2048;
constexpr std::size_t kSystemPromptTokens = 2048;
constexpr std::size_t kGroundingBudget = 600;
// The only answer role of the chat endpoint's wire record.
constexpr std::string_view kAssistantWireRole = "assistant";

sensitive_detector::MaskedText masked_message(const std::string& plain) {
  const CompanionMaskSettings mask = load_companion_mask_settings();
  if (!mask.enabled) return {plain, std::nullopt, false};
  return sensitive_detector::mask_sensitive_text(plain, mask.entropy_threshold);
}

// The search results for the turn, none when web search is off, fails or finds nothing.
std::vector<web_search::WebSearchResult> web_results(const CompanionSettings& settings, const std::string& query) {
  if (!settings.web_search.enabled) return {};
  auto found = web_search::execute_web_search(query, std::nullopt, settings.web_search.max_results);
  return found.ok() ? std::move(found).value() : std::vector<web_search::WebSearchResult>{};
}

// Stored answers are "ai"; the chat endpoint knows them only as "assistant".
std::vector<ollama::ChatTurn> wire_history(const std::vector<HistoryMessage>& stored) {
  std::vector<ollama::ChatTurn> turns;
  turns.reserve(stored.size());
  for (const HistoryMessage& message : stored)
    turns.push_back({message.role == kAiRole ? std::string(kAssistantWireRole) : message.role, message.content});
  return turns;
}

bool is_vision_refusal(std::string_view error) {
  std::string lowered(error);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c); });
  return lowered.find("does not support images") != std::string::npos ||
         lowered.find("vision") != std::string::npos || lowered.find("image") != std::string::npos;
}

// Stores the answer and lets the title service name the session.
void keep_answer(const CompanionTurnRequest& request, const std::string& masked, const std::string& answer,
                 std::int64_t turn_count) {
  (void)insert_companion_message(request.session_id, kAiRole, answer);
  generate_session_title(request.session_id, masked, answer, turn_count);
}

// Steps after the registration; the caller records the usage event of the outcome.
Result<std::string> run_turn(const CompanionTurnRequest& request, const ollama::CancelFlag& cancel) {
  const CompanionSettings settings = load_companion_settings();
  const std::string plain = tokenizer::truncate_tokens_or_keep(request.message, kMessageTokens);
  // Masked first: the web query leaves the machine as well.
  const sensitive_detector::MaskedText masked = masked_message(plain);
  const auto results = web_results(settings, masked.text);
  const std::string grounding =
      results.empty() ? std::string() : web_search::build_web_grounding_context(results, kGroundingBudget);
  const std::string system_prompt = build_companion_system_prompt(settings, grounding);

  const std::int64_t turn_count = touch_companion_session(request.session_id).value_or(0);
  (void)insert_companion_message(request.session_id, kUserRole, masked.text);
  const auto history = load_companion_history(request.session_id, settings.memory_limit)
                           .value_or(std::vector<HistoryMessage>{});

  ollama::ChatInput input;
  input.system_prompt = tokenizer::truncate_tokens_or_keep(system_prompt, kSystemPromptTokens);
  input.user_message = masked.text;
  input.image = request.image_data;
  input.temperature = settings.temperature;
  input.top_p = settings.top_p;
  input.history = wire_history(history);
  auto reply = ollama::chat_with_fallback(input, cancel);

  if (!reply.ok()) {
    if (cancel.aborted() || !is_vision_refusal(reply.error_text())) return reply.error();
    const std::string apology(kVisionApology);
    keep_answer(request, masked.text, apology, turn_count);
    return apology;
  }
  std::string answer = std::move(reply->content);
  variable::datetime::expand_datetime_variables(answer);
  if (!results.empty()) answer = web_search::append_source_citations(answer, results);
  keep_answer(request, masked.text, answer, turn_count);
  if (!masked.summary) return answer;
  return "[Privacy notice: " + *masked.summary + "]\n\n" + answer;
}

std::int64_t elapsed_ms(Clock::SteadyTime since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(process_clock().steady_now() - since).count();
}

}  // namespace

Result<std::string> chat_with_companion(const CompanionTurnRequest& request) {
  TAVRELO_ASSIGN_OR_RETURN(const ollama::AiRequestGuard guard, ollama::register_ai_request(request.request_id));
  const Clock::SteadyTime started = process_clock().steady_now();
  auto outcome = run_turn(request, guard.flag());

  assistant::AiFeatureTurn turn;
  turn.feature = database::AnalyticsFeature::AiCompanion;
  turn.source_text = request.session_id;
  turn.prompt_text = "";
  if (outcome.ok()) turn.reply_text = *outcome;
  turn.success = outcome.ok();
  turn.elapsed_ms = elapsed_ms(started);
  turn.surface = database::AnalyticsSurface::AiCompanion;
  (void)assistant::record_ai_feature_event(turn);
  return outcome;
}

}  // namespace tavrelo::companion
