#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The journal's prompts, word for word.
namespace tavrelo::journal {

enum class JournalPrompt {
  JournalSystem,
  JournalUser,
  SliceSystem,
  SliceUser,
  TitleSystem,
  TitleUser,
  EmojiSystem,
  EmojiUser,
};

std::string_view journal_prompt_text(JournalPrompt prompt);

// The prompt with each "{}" replaced by the next value, in order; placeholders past the last value
// stay as they are, and values are not searched again.
std::string fill_prompt(JournalPrompt prompt, std::initializer_list<std::string_view> values);

}  // namespace tavrelo::journal
