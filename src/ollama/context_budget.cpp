#include "ollama/context_budget.h"

#include <algorithm>

#include "core/tokenizer/token_counter.h"

namespace tavrelo::ollama {

namespace {

std::size_t saturating_sub(std::size_t a, std::size_t b) { return a > b ? a - b : 0; }

// Budgeted separately, a long system prompt plus a long message would overrun the context; they
// share the room left for them instead, the message keeping at least half of it.
void fit_system_and_message(std::string& system_prompt, std::string& user_message) {
  const std::size_t room = kChatContextSize - kAnswerReserve - 2 * kMessageOverhead;
  const std::size_t system_tokens = token_count(system_prompt);
  const std::size_t message_tokens = token_count(user_message);
  if (system_tokens + message_tokens <= room) return;
  const std::size_t message_share = std::min(message_tokens, std::max(saturating_sub(room, system_tokens), room / 2));
  if (message_share < message_tokens) user_message = tokenizer::truncate_tokens_or_keep(user_message, message_share);
  system_prompt = tokenizer::truncate_tokens_or_keep(system_prompt, room - message_share);
}

std::optional<std::vector<std::string>> image_list(const std::optional<std::string>& image) {
  if (!image) return std::nullopt;
  const auto comma = image->find(',');
  return std::vector<std::string>{comma == std::string::npos ? *image : image->substr(comma + 1)};
}

}  // namespace

std::size_t token_count(const std::string& text) {
  auto counted = tokenizer::count_tokens(text);
  return counted.ok() ? counted.value() : (text.size() + 3) / 4;
}

std::vector<ChatMessage> assemble_chat_messages(std::string system_prompt, std::string user_message,
                                                const std::optional<std::string>& image,
                                                const std::vector<ChatTurn>& history) {
  const std::string original_message = user_message;
  // The history's budget is taken from the texts as given; the cut only ever shrinks them.
  std::size_t budget = saturating_sub(kChatContextSize, token_count(system_prompt));
  budget = saturating_sub(budget, kAnswerReserve);
  budget = saturating_sub(budget, token_count(user_message));
  fit_system_and_message(system_prompt, user_message);

  std::vector<ChatMessage> kept;
  std::size_t spent = 0;
  for (auto turn = history.rbegin(); turn != history.rend(); ++turn) {
    if (turn->role == "user" && turn->content == original_message) continue;
    const std::size_t cost = token_count(turn->content) + kMessageOverhead;
    if (spent + cost > budget) break;
    kept.push_back(ChatMessage{turn->role, turn->content, std::nullopt});
    spent += cost;
  }

  std::vector<ChatMessage> messages;
  messages.reserve(kept.size() + 2);
  messages.push_back(ChatMessage{"system", std::move(system_prompt), std::nullopt});
  messages.insert(messages.end(), std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
  messages.push_back(ChatMessage{"user", std::move(user_message), image_list(image)});
  return messages;
}

}  // namespace tavrelo::ollama
