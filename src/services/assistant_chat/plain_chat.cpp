#include "services/assistant_chat/plain_chat.h"

#include <chrono>

#include "ollama/ai_requests.h"
#include "ollama/chat.h"
#include "services/assistant/ai_feature_event.h"
#include "services/assistant_chat/chat_events.h"
#include "services/assistant_chat/chat_history.h"
#include "utils/clock.h"

namespace tavrelo::assistant_chat {

namespace {

void record_turn(const PlainChatRequest& request, const Result<ollama::ChatMessage>& reply, Clock::SteadyTime started) {
  assistant::AiFeatureTurn turn;
  turn.feature = database::AnalyticsFeature::AiChat;
  turn.prompt_text = request.prompt;
  if (reply.ok()) turn.reply_text = reply->content;
  turn.success = reply.ok();
  turn.elapsed_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(process_clock().steady_now() - started).count();
  turn.surface = database::AnalyticsSurface::AiChat;
  (void)assistant::record_ai_feature_event(turn);
}

}  // namespace

Result<std::string> run_plain_chat(const PlainChatRequest& request) {
  TAVRELO_ASSIGN_OR_RETURN(auto registration, ollama::register_ai_request(request.request_id));
  const auto started = process_clock().steady_now();
  (void)insert_chat_message("user", request.prompt);

  ollama::ChatInput input{std::string(kPlainChatSystemPrompt), request.prompt, std::nullopt, std::nullopt, std::nullopt,
                          request.history};
  auto reply = ollama::chat_with_fallback(input, registration.flag());
  if (!reply.ok()) {
    record_turn(request, reply, started);
    return reply.error();
  }
  (void)insert_chat_message("assistant", reply->content);
  record_turn(request, reply, started);
  emit_complete_stream_chunk(reply->content);
  return std::move(reply->content);
}

}  // namespace tavrelo::assistant_chat
