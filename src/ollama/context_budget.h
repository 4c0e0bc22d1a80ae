#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ollama/chat_types.h"

namespace tavrelo::ollama {

inline constexpr std::size_t kChatContextSize = 4096;
inline constexpr std::size_t kAnswerReserve = 1024;
inline constexpr std::size_t kMessageOverhead = 10;

// Tokens of `text` by the shared counter; a rough byte estimate if the vocabulary cannot load.
std::size_t token_count(const std::string& text);

// System, as much recent history as the budget allows, then the user message with its image
// (data-URL prefix dropped). System and user message are first cut so that the two of them
// always fit the context with the answer reserve.
std::vector<ChatMessage> assemble_chat_messages(std::string system_prompt, std::string user_message,
                                                const std::optional<std::string>& image,
                                                const std::vector<ChatTurn>& history);

}  // namespace tavrelo::ollama
