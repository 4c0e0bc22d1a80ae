#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "services/assistant_chat/hub_sources.h"

// The assistant's view of the user's own data: one Markdown block per topic the message is
// about, then a short inventory.
namespace tavrelo::assistant_chat {

// Never fails: a source that fails only loses its block.
std::string build_hub_context(std::string_view message, const HubSources& sources);

// The text when it has at most `max_chars` characters, else its first `max_chars` and "...".
std::string truncate_chars(std::string_view text, std::size_t max_chars);

// The port of a model-server address as the diagnostics name it (the scheme's default when the
// address names none).
std::string address_port(std::string_view base_url);

}  // namespace tavrelo::assistant_chat
