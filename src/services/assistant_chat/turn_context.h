#pragma once

#include <string>

#include "ollama/ai_requests.h"

// The user's data that goes into the assistant's prompt besides the hub context: today's tasks,
// the projects, the groups and the snippets most relevant to the message.
namespace tavrelo::assistant_chat {

// Rendered lines; each empty when its source failed or had nothing.
std::string render_due_tasks();
std::string render_projects();
std::string render_groups();

inline constexpr std::size_t kRelevantSnippets = 10;

// The ten snippets semantic search ranks best for the message, given 10 s; else the ten most
// recently modified. Empty when the turn was cancelled meanwhile (the caller looks at the flag).
std::string render_relevant_snippets(const std::string& message, const ollama::CancelFlag& cancel);

}  // namespace tavrelo::assistant_chat
