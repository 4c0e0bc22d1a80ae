#include "services/web_search/grounding.h"

#include "clipboard/links/link_cleaner.h"

namespace tavrelo::web_search {

namespace {

constexpr std::size_t kBytesPerToken = 4;

void trim_trailing_white_space(std::string& text) {
  const auto end = text.find_last_not_of(" \t\n\r\f\v");
  text.erase(end == std::string::npos ? 0 : end + 1);
}

std::string entry_text(std::size_t number, const WebSearchResult& result) {
  return "[" + std::to_string(number) + "] [" + result.title + "](" + clean_source_url(result.url) +
         ")\nDomain: " + result.domain + "\nSnippet: " + result.snippet + "\n\n";
}

}  // namespace

const std::string_view kGroundingHeader =
    "### Live Web Search Grounding Context ###\n"
    "You have access to the following real-time web search results. When answering questions that require "
    "current, factual, or external information, base your reasoning on these sources. Always cite sources "
    "using bracketed numbers (e.g., [1], [2]) corresponding to the result indices below. When including a "
    "hyperlink in your answer, format it as Markdown: [title](url). Never write raw URLs as plain text.\n"
    "\n";

std::string build_web_grounding_context(const std::vector<WebSearchResult>& results,
                                        std::size_t token_budget) {
  std::string block(kGroundingHeader);
  for (std::size_t i = 0; i < results.size(); ++i) {
    const std::string entry = entry_text(i + 1, results[i]);
    if ((block.size() + entry.size()) / kBytesPerToken > token_budget) break;
    block += entry;
  }
  trim_trailing_white_space(block);
  return block;
}

std::string append_source_citations(std::string_view answer, const std::vector<WebSearchResult>& results) {
  if (answer.empty()) return {};
  std::string references;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const std::string mark = "[" + std::to_string(i + 1) + "]";
    if (answer.find(mark) == std::string_view::npos || answer.find(mark + ":") != std::string_view::npos)
      continue;
    references += mark + ": " + clean_source_url(results[i].url) + " \"" + results[i].title + "\"\n";
  }
  if (references.empty()) return std::string(answer);
  std::string cited(answer);
  trim_trailing_white_space(cited);
  cited += "\n\n" + references;
  trim_trailing_white_space(cited);
  return cited;
}

std::string clean_source_url(std::string_view address) {
  return clipboard::clean_tracking_params(address);
}

}  // namespace tavrelo::web_search
