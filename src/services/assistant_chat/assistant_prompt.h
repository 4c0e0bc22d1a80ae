#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The assistant's system prompt: the persona (or the user's own prompt), two fixed rule texts,
// the hub context and four lists of the user's data.
namespace tavrelo::assistant_chat {

extern const std::string_view kPersona;
extern const std::string_view kKeywordPrefixPolicy;
extern const std::string_view kSnippetCreationContract;

inline constexpr std::size_t kSystemPromptTokenLimit = 3500;
inline constexpr std::size_t kMessageTokenLimit = 2000;

// The sampling preferences as the turn sends them: parsed as a 32-bit float and clamped;
// missing or unparsable ones are not sent.
std::optional<float> parse_temperature(const std::optional<std::string>& stored);
std::optional<float> parse_top_p(const std::optional<std::string>& stored);

// The user's prompt when the switch holds exactly "true" and the prompt is not empty.
std::string_view choose_persona(const std::optional<std::string>& use_custom_prompt,
                                const std::optional<std::string>& custom_prompt);

struct PromptTask {
  std::string title;
  std::int64_t priority = 0;
};
struct PromptProject {
  std::string id;
  std::string name;
};
struct PromptSnippet {
  std::string keyword;
  std::string text;
  std::string name;
};

std::string task_lines(const std::vector<PromptTask>& tasks);
std::string project_lines(const std::vector<PromptProject>& projects);
std::string group_lines(const std::vector<std::string>& group_names);
std::string snippet_lines(const std::vector<PromptSnippet>& snippets);

struct SystemPromptParts {
  std::string_view persona;
  std::string_view hub_context;
  std::string_view tasks;     // the rendered lines; "None" when empty
  std::string_view projects;
  std::string_view groups;
  std::string_view snippets;
  std::string_view grounding;  // appended after a blank line when not empty
};

// The assembled prompt cut to 3500 tokens.
std::string assemble_system_prompt(const SystemPromptParts& parts);

}  // namespace tavrelo::assistant_chat
