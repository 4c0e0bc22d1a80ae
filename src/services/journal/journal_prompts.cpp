#include "services/journal/journal_prompts.h"

namespace tavrelo::journal {

std::string fill_prompt(JournalPrompt prompt, std::initializer_list<std::string_view> values) {
  constexpr std::string_view kPlaceholder = "{}";
  const std::string_view text = journal_prompt_text(prompt);
  std::string filled;
  std::size_t from = 0;
  for (std::string_view value : values) {
    const std::size_t at = text.find(kPlaceholder, from);
    if (at == std::string_view::npos) break;
    filled.append(text.substr(from, at - from));
    filled.append(value);
    from = at + kPlaceholder.size();
  }
  filled.append(text.substr(from));
  return filled;
}

}  // namespace tavrelo::journal
