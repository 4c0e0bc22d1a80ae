#pragma once

#include <string_view>

// The events the assistant chat sends to every page.
namespace tavrelo::assistant_chat {

inline constexpr std::string_view kCacheInvalidatedEvent = "cache:invalidated";
inline constexpr std::string_view kStreamChunkEvent = "ai-chat-stream-chunk";

// "cache:invalidated" with {"surface": "chat"}.
void emit_chat_invalidated();
// One "ai-chat-stream-chunk" carrying the whole reply, done.
void emit_complete_stream_chunk(std::string_view reply);

}  // namespace tavrelo::assistant_chat
