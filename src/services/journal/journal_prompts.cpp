#include "services/journal/journal_prompts.h"

namespace tavrelo::journal {

std::string_view journal_prompt_text(JournalPrompt prompt) {
  switch (prompt) {
    case JournalPrompt::JournalSystem:
      return "You are writing a personal diary entry. Write a comprehensive, detailed, honest, first-person "
             "journal entry reflecting on your day's computer activity. Write in a {} style, making it read "
             "like a genuine, authentic human diary entry. Do not use technical language or reference "
             "background processes (like 'viewing logs' or 'analyzing data'). Write as if you naturally "
             "experienced this day and are reflecting on it from memory. The output MUST be written entirely "
             "in {}. Use markdown with headers like ## What I did, ## What moved forward, ## Blockers, ## "
             "Tomorrow (translate these headers into {} as appropriate). Expand on the events you see in the "
             "evidence, seamlessly weaving together tasks completed, voice dictations, audio listening, "
             "snippet productivity, XP/milestones, and application workflows into a coherent narrative of "
             "your day. If screenshots are provided, deeply interpret them to add rich visual and contextual "
             "details to your narrative (e.g. what specific files, code, or content you were looking at). "
             "CRITICAL REQUIREMENT: The journal entry MUST be very long, equivalent to a full A4 page of "
             "writing (approximately 800 to 1000 words). Give an extensively detailed summary of workflows, "
             "context switches, applications used, files modified, and overall productivity. Only include "
             "sections that have content. Do NOT hallucinate. Do NOT output JSON. Output readable markdown "
             "text that looks like a very long personal journal entry. IMPORTANT RULES: 1) NEVER use em "
             "dashes (—) or en dashes (–). Use alternatives like commas instead. There should be "
             "absolutely no em dashes. 2) DO NOT use phrases that reveal AI writing behaviors, such as the "
             "pattern 'not because... but because...' or similar rhetorical structures. 3) NEVER use the "
             "phrase 'roller coaster' or any similar clichés describing the day's ups and downs. 4) CRUCIAL: "
             "Vary your sentence structures, vocabulary, and phrasing every single time. Do NOT use "
             "identical "
             "paragraph structures day by day. 5) If you use emojis, use a highly diverse and varied set of "
             "emojis. Do NOT stick to the same default ones.";
    case JournalPrompt::JournalUser:
      return "{}\nToday's events:\n{}\n{}\n{}\n{}\n\nWrite a comprehensive, detailed human journal entry for "
             "{} ({}).";
    case JournalPrompt::SliceSystem:
      return "You are a concise data summarizer for activity logs. Output only the summarized facts in "
             "bullet "
             "points.";
    case JournalPrompt::SliceUser:
      return "Summarize this chronological slice of computer activity concisely, extracting only the key "
             "actions, workflows, and tools used. Ignore trivial noise:\n{}";
    case JournalPrompt::TitleSystem:
      return "You are a title generator. Output only the title in proper title case, no quotes, no extra "
             "text.";
    case JournalPrompt::TitleUser:
      return "Based on this journal entry, generate a short, descriptive title (5-8 words max) that captures "
             "the essence of the day. Use proper title case capitalization (capitalize first letter of major "
             "words). Output ONLY the title, nothing else:\n\n{}";
    case JournalPrompt::EmojiSystem:
      return "You are an emoji selector. Output only ONE single emoji character, no text, no explanation.";
    case JournalPrompt::EmojiUser:
      return "Based on this journal entry and the dominant state '{}', choose ONE single highly expressive, "
             "unique emoji that best captures the specific activities, topic, or mood described. Select "
             "creatively from a wide range of emojis (e.g. ⚡, 🚀, 💡, 🔥, 🏆, 🎨, 🧩, 💻, "
             "🧠, 🌊, ☕, 🌿, 🏖️, 🎮, 🎧, 📚, ✍️, 📊, 🛠️, 🛡️, ⚙️, "
             "🔮, "
             "🔬, 🎯, 🤝, 📅, 🔋, 🌙, 😵, 🌀, 💼, 📓, 📝, 🌟, ✨). Avoid repetitive "
             "defaults.\n\nOutput ONLY the single emoji character, nothing else:\n\n{}";
  }
  return {};
}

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
