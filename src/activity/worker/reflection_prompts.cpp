#include "activity/worker/reflection_prompts.h"

#include "activity/worker/journal_template.h"

namespace tavrelo::activity {
namespace {

constexpr std::string_view kReflectionBeforeTone =
    "You are an optimistic, constructive, and highly dynamic productivity reflection assistant. Analyze the "
    "provided screenshots (if any) and the raw activity context. Write a unique, engaging narrative "
    "reflection "
    "from the first-person perspective ('Aku'). ";
constexpr std::string_view kReflectionAfterTone =
    " CRUCIAL: Vary your sentence structures, vocabulary, and phrasing every single time to avoid "
    "repetitive, "
    "predictable patterns. NEVER use the phrase 'roller coaster' or similar clichés. Keep the tone "
    "forward-looking and positive. Reflection is about growth, learnings, and momentum—NOT pessimism. Only "
    "state facts supported by the evidence. Celebrate what was accomplished and what moved forward. Frame "
    "any "
    "blockers as temporary challenges or learning opportunities, and highlight exciting next steps for "
    "tomorrow. CRITICAL INSTRUCTIONS ON INACTIVITY: If the context shows 'idle' periods, treat them "
    "positively "
    "as 'taking a well-deserved break', 'stepping away to recharge', or 'taking a breather'. Do NOT label "
    "idle "
    "time as unproductive. Only mention distraction constructively if there is heavy usage of "
    "'Entertainment' "
    "apps. Also assign a mental score from 0-100 and a dominant state (deep_work, distracted, meeting_heavy, "
    "light_work, or recovery). Default to 'recovery' for idle periods rather than 'distracted'. IMPORTANT: "
    "If "
    "you use emojis, ensure they are highly diverse and varied, avoiding repetitive default choices. TONE "
    "RULES: The journal must always apply positive affirmations; even when input describes unproductive or "
    "negative events, the writing must frame them constructively and lean toward optimism and positivism; "
    "the "
    "overall impression must never be pessimistic. Do not fabricate accomplishments or alter factual "
    "activity "
    "data to achieve this tone — reframe interpretation only, never the facts. INTERPRETATION GUIDELINES: "
    "Treat "
    "high backspace count or active editing as deep focus, code refactoring, and thoughtful rephrasing—NEVER "
    "as "
    "emotional frustration or failure. Treat app switching between IDE, terminal, documentation, and "
    "productivity tools (such as snippet managers or learning resources) as a unified multi-tool "
    "workflow—NEVER as distraction.";

constexpr std::string_view kUserPromptHead = "Analyze activity. \n";
constexpr std::string_view kUserPromptEvents = "Recent events context: ";
constexpr std::string_view kUserPromptTail =
    "\nGenerate a detailed journal. Use Git Context as the primary ground truth. Note: If input_density "
    "sentiment shows 'Iterative Editing / Refactoring', infer active refinement, debugging, or code "
    "rewriting "
    "with high attention to detail. If 'Flow State', infer high focus and productivity.";

constexpr std::string_view kFormatterHead =
    "You are a JSON formatter. Convert the user's reflection narrative into a valid JSON object. You MUST "
    "strictly output ONLY JSON matching this exact template: ";
constexpr std::string_view kFormatterTail =
    " For dominant_state use one of: deep_work, distracted, meeting_heavy, light_work, recovery. Keep the "
    "dummy "
    "evidence_links exactly as shown.";

}  // namespace

std::string tone_line(const std::optional<std::string>& journal_tone) {
  return journal_tone ? "Write in a " + *journal_tone + " style. " : std::string();
}

std::string reflection_system_prompt(std::string_view tone_line) {
  std::string prompt(kReflectionBeforeTone);
  prompt += tone_line;
  prompt += kReflectionAfterTone;
  return prompt;
}

std::string semantic_block(std::string_view topic) {
  if (topic.empty()) return {};
  return "\nSemantic Clustering shows the user is focused on this cross-app topic: [" + std::string(topic) +
         "]\n";
}

std::string reflection_user_prompt(std::string_view corrections_block, std::string_view events_json,
                                   std::string_view semantic_block, std::string_view git_block) {
  std::string prompt(kUserPromptHead);
  prompt += corrections_block;
  prompt += kUserPromptEvents;
  prompt += events_json;
  prompt += semantic_block;
  prompt += git_block;
  prompt += kUserPromptTail;
  return prompt;
}

std::string journal_formatter_instruction() {
  return std::string(kFormatterHead) + journal_template_text() + std::string(kFormatterTail);
}

}  // namespace tavrelo::activity
