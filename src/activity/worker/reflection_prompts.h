#pragma once

#include <optional>
#include <string>
#include <string_view>

// The texts of the two requests that turn screenshots and recent events into a reflection journal.
namespace tavrelo::activity {

// "Write in a {tone} style. " for a chosen tone, else empty.
std::string tone_line(const std::optional<std::string>& journal_tone);

// The reflection's system prompt with the tone line in its place.
std::string reflection_system_prompt(std::string_view tone_line);

// The cross-app topic block, empty without a topic.
std::string semantic_block(std::string_view topic);

// The reflection's user prompt around the corrections block, the events JSON, the semantic block
// and the git block.
std::string reflection_user_prompt(std::string_view corrections_block, std::string_view events_json,
                                   std::string_view semantic_block, std::string_view git_block);

// The conversion's system prompt: the narrative into the journal template.
std::string journal_formatter_instruction();

}  // namespace tavrelo::activity
