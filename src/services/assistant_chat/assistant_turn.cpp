#include "services/assistant_chat/assistant_turn.h"

#include <chrono>
#include <vector>

#include "core/tokenizer/token_counter.h"
#include "database/preference_store.h"
#include "ollama/ai_requests.h"
#include "ollama/chat.h"
#include "sensitive_detector/masking.h"
#include "services/assistant/ai_feature_event.h"
#include "services/assistant_chat/assistant_prompt.h"
#include "services/assistant_chat/cancellation_race.h"
#include "services/assistant_chat/chat_events.h"
#include "services/assistant_chat/chat_history.h"
#include "services/assistant_chat/hub_context.h"
#include "services/assistant_chat/turn_context.h"
#include "services/web_search/grounding.h"
#include "services/web_search/web_search.h"
#include "services/web_search/web_search_config.h"
#include "utils/clock.h"
#include "utils/log.h"
#include "variable/datetime/datetime_variables.h"

namespace tavrelo::assistant_chat {

namespace {

constexpr std::string_view kAssistantTurnLogTarget = "TOKEN";
constexpr std::size_t kGroundingTokenBudget = 800;

Error cancelled() { return Error(std::string(ollama::kAiGenerationCancelled)); }

struct Grounding {
  std::vector<web_search::WebSearchResult> results;
  std::string block;
};

// The web search runs on the masked message: what the user pasted must not leave the machine.
Grounding web_grounding(const std::string& message) {
  const auto config = web_search::load_web_search_config();
  if (!config.enabled) return {};
  const auto query = sensitive_detector::mask_sensitive_text(message).text;
  auto results = web_search::execute_web_search(query, config.provider, config.max_results);
  if (!results.ok() || results->empty()) return {};
  Grounding grounding{std::move(*results), {}};
  grounding.block = web_search::build_web_grounding_context(grounding.results, kGroundingTokenBudget);
  return grounding;
}

std::vector<ollama::ChatTurn> as_chat_turns(const std::vector<ChatHistoryEntry>& entries) {
  std::vector<ollama::ChatTurn> turns;
  for (const auto& [role, content] : entries) turns.push_back({role, content});
  return turns;
}

// Steps 2 onwards of a registered turn; the caller does the bookkeeping common to every outcome.
Result<std::string> answer(const AssistantTurnRequest& request, const HubSources& sources,
                           const ollama::CancelFlag& cancel) {
  const auto use_custom_prompt = database::preference_or_none("ai_use_custom_prompt");
  const auto custom_prompt = database::preference_or_none("ai_system_prompt");
  const auto temperature = parse_temperature(database::preference_or_none("ai_chat_temperature"));
  const auto top_p = parse_top_p(database::preference_or_none("ai_chat_top_p"));

  const std::string message = tokenizer::truncate_tokens_or_keep(request.message, kMessageTokenLimit);
  if (message.size() < request.message.size())
    log::warn(kAssistantTurnLogTarget,
              "[TOKEN] message truncated: " + std::to_string(request.message.size()) + " -> " +
                  std::to_string(message.size()) + " bytes");

  TAVRELO_TRY(insert_chat_message("user", message));
  TAVRELO_ASSIGN_OR_RETURN(auto history, load_chat_history());
  const std::string groups = render_groups();
  const std::string tasks = render_due_tasks();
  const std::string projects = render_projects();
  if (cancel.aborted()) return cancelled();

  const std::string snippets = render_relevant_snippets(message, cancel);
  if (cancel.aborted()) return cancelled();

  auto hub = race_against_cancellation<std::string>([message, sources] { return build_hub_context(message, sources); },
                                                    cancel);
  if (hub.end != RaceEnd::Finished || cancel.aborted()) return cancelled();

  const auto grounding = web_grounding(message);
  const std::string system_prompt = assemble_system_prompt(
      {choose_persona(use_custom_prompt, custom_prompt), *hub.value, tasks, projects, groups, snippets, grounding.block});

  ollama::ChatInput input{system_prompt, message, request.image_data, temperature, top_p, as_chat_turns(history)};
  TAVRELO_ASSIGN_OR_RETURN(auto reply, ollama::chat_with_fallback(input, cancel));
  std::string text = std::move(reply.content);
  variable::datetime::expand_datetime_variables(text);
  if (!grounding.results.empty()) text = web_search::append_source_citations(text, grounding.results);
  if (cancel.aborted()) return cancelled();

  TAVRELO_TRY(insert_chat_message("assistant", text));
  return text;
}

}  // namespace

Result<std::string> run_assistant_turn(const AssistantTurnRequest& request, const HubSources& sources) {
  TAVRELO_ASSIGN_OR_RETURN(auto registration, ollama::register_ai_request(request.request_id));
  const auto started = process_clock().steady_now();

  auto outcome = answer(request, sources, registration.flag());

  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(process_clock().steady_now() - started);
  assistant::AiFeatureTurn turn;
  turn.feature = database::AnalyticsFeature::AiChat;
  turn.prompt_text = request.message;
  if (outcome.ok()) turn.reply_text = *outcome;
  turn.success = outcome.ok();
  turn.elapsed_ms = elapsed.count();
  turn.surface = database::AnalyticsSurface::AiChat;
  (void)assistant::record_ai_feature_event(turn);
  invalidate_chat_history_cache();
  emit_chat_invalidated();
  return outcome;
}

}  // namespace tavrelo::assistant_chat
