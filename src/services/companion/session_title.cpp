#include "services/companion/session_title.h"

#include <algorithm>
#include <vector>

#include "core/tokenizer/token_counter.h"
#include "ollama/client.h"
#include "ollama/generate.h"
#include "services/companion/session_preview.h"
#include "services/companion/session_title_store.h"
#include "services/companion/text_words.h"
#include "utils/ascii.h"
#include "utils/utf8.h"

namespace tavrelo::companion {

const std::string_view kTitleSystemPrompt =
    "You generate compact local chat history titles.\n"
    "Return only one raw title, 2-6 words, no markdown, no quotes.\n"
    "The title must describe the actual conversation content.\n"
    "Never use the saved prompt name, trigger keyword, \"Manual Request\", \"Summarize\", or \"Translate\" as the "
    "title.\n"
    "If the current title still describes the conversation, return KEEP.";

namespace {

constexpr std::size_t kTitlePromptTokens = 900;
constexpr std::size_t kFallbackWords = 6;

std::optional<std::string> title_from_preview(std::string_view text) {
  auto words = white_space_words(session_preview(text));
  if (words.size() > kFallbackWords) words.resize(kFallbackWords);
  return clean_session_title(utf8::join(words, " "));
}

// The model's proposal, none when it fails, answers nothing or keeps the title.
std::optional<std::string> model_title(std::string_view current, std::string_view message, std::string_view answer) {
  const auto answered = ollama::generate(ollama::get_ollama_client(), title_user_prompt(current, message, answer),
                                         std::string(kTitleSystemPrompt), std::nullopt);
  if (!answered.ok() || answered->empty()) return std::nullopt;
  return clean_session_title(*answered);
}

}  // namespace

std::string title_user_prompt(std::string_view current_title, std::string_view message, std::string_view answer) {
  return "Current title: " + (current_title.empty() ? std::string("(none)") : std::string(current_title)) +
         "\n\nUser message:\n" + tokenizer::truncate_tokens_or_keep(message, kTitlePromptTokens) +
         "\n\nAssistant response:\n" + tokenizer::truncate_tokens_or_keep(answer, kTitlePromptTokens);
}

std::string fallback_session_title(std::string_view message, std::string_view answer) {
  for (const std::string_view source : {message, answer})
    if (auto title = title_from_preview(source)) return std::move(*title);
  return std::string(kFallbackTitle);
}

bool replaces_title(std::string_view current, std::string_view candidate, std::int64_t user_message_count) {
  if (current.empty()) return true;
  const std::string current_lower = ascii::lower(current);
  const std::string candidate_lower = ascii::lower(candidate);
  if (current_lower == candidate_lower) return false;
  if (user_message_count < 2) return true;
  return current_lower.find(candidate_lower) == std::string::npos &&
         candidate_lower.find(current_lower) == std::string::npos;
}

void generate_session_title(std::string_view session_id, std::string_view message, std::string_view answer,
                            std::int64_t turn_count) {
  std::string current;
  std::int64_t count = turn_count;
  if (auto stored = read_session_title(session_id); stored.ok() && stored->has_value()) {
    current = std::string(utf8::trim_white_space((*stored)->title));
    count = (*stored)->user_message_count;
  }

  std::optional<std::string> candidate = model_title(current, message, answer);
  if (!candidate) {
    if (!current.empty()) return;
    candidate = fallback_session_title(message, answer);
  }
  if (replaces_title(current, *candidate, count)) (void)store_session_title(session_id, *candidate);
}

}  // namespace tavrelo::companion
