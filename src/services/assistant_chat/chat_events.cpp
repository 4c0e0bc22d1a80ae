#include "services/assistant_chat/chat_events.h"

#include <string>

#include "snippets/snippet_hooks.h"

namespace tavrelo::assistant_chat {

void emit_chat_invalidated() { services::emit_all(kCacheInvalidatedEvent, Json{{"surface", "chat"}}); }

void emit_complete_stream_chunk(std::string_view reply) {
  services::emit_all(kStreamChunkEvent, Json{{"chunk", std::string(reply)}, {"done", true}});
}

}  // namespace tavrelo::assistant_chat
