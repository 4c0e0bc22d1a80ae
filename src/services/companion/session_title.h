#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Short titles for companion sessions, proposed by the local model after every turn.
namespace tavrelo::companion {

extern const std::string_view kTitleSystemPrompt;
inline constexpr std::string_view kFallbackTitle = "Companion Conversation";

// The model's answer as a title: fences, quotes and surplus white space removed; none for an
// answer that names no topic ("KEEP", "Untitled", a single short word, no ASCII letter). Longer
// than 80 bytes: cut below 78 bytes at a character boundary, with "...".
std::optional<std::string> clean_session_title(std::string_view text);

// "Current title: …\n\nUser message:\n…\n\nAssistant response:\n…", message and answer cut to 900
// tokens each.
std::string title_user_prompt(std::string_view current_title, std::string_view message, std::string_view answer);

// The title made of the first six words of the message's preview, else of the answer's, else the
// fallback title.
std::string fallback_session_title(std::string_view message, std::string_view answer);

// Whether `candidate` replaces `current`: always for a session without a title; never for the
// same title (ASCII case ignored); from the second user message on only when neither title
// contains the other.
bool replaces_title(std::string_view current, std::string_view candidate, std::int64_t user_message_count);

// Asks the model for a title after a turn and stores it when it should replace the current one.
// Never fails: a failing model, database or answer leaves the stored title as it was.
void generate_session_title(std::string_view session_id, std::string_view message, std::string_view answer,
                            std::int64_t turn_count);

}  // namespace tavrelo::companion
