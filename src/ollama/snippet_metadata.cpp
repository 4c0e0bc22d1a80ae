#include "ollama/snippet_metadata.h"

#include "ollama/chat.h"
#include "ollama/generate.h"
#include "ollama/models.h"
#include "ollama/preferences.h"
#include "utils/log.h"

namespace tavrelo::ollama {

const std::string_view kSnippetMetadataSystemPrompt =
    "You are a snippet metadata generator. Read the provided text and output a JSON object with strictly "
    "these "
    "four keys: 'name' (a short 1-3 words title), 'keyword', 'description' (a brief 2-6 words summary), and "
    "'group' (a logical category string).\n"
    "\n"
    "### Keyword Rules\n"
    "- DO NOT use any symbols or prefixes (like `/`, `\\`, `;`, etc.) for keywords.\n"
    "- Instead, use a short 3-5 letter abbreviation of the snippet's topic (e.g., by dropping vowels).\n"
    "- ALWAYS double the last letter of that abbreviation so it becomes a unique trigger that does not "
    "conflict "
    "with normal typing.\n"
    "- Good examples: `mbll` (for mobil), `emll` (for email), `kmptrr` (for komputer).\n"
    "- NO alphanumeric-only keywords without doubling the last letter.\n"
    "\n"
    "Output ONLY raw JSON, no markdown formatting.";

namespace {

Result<std::string> trimmed(Result<std::string> reply) {
  if (!reply.ok()) return reply;
  return std::string(trim_blank(reply.value()));
}

}  // namespace

Result<std::string> generate_snippet_metadata(const OllamaClient& client, const std::string& content) {
  const std::string system(kSnippetMetadataSystemPrompt);
  auto first = generate(client, content, system, std::nullopt);
  if (first.ok()) return trimmed(std::move(first));
  log::warn(kOrchestratorTarget, "[LLM Orchestrator] Initial metadata generation failed with model '" +
                                     client.text_model + "': " + first.error_text() +
                                     ". Attempting fallback to available local models...");
  const auto fallback = choose_fallback_model(installed_model_names(client));
  if (!fallback) return first;
  log::info(kOrchestratorTarget, "[LLM Orchestrator] Falling back to model '" + *fallback + "'");
  return trimmed(generate_with_model(client, content, system, std::nullopt, *fallback));
}

}  // namespace tavrelo::ollama
