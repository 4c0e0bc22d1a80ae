#include "clipboard/recommendations/proposal_filter.h"

#include <algorithm>

#include "clipboard/recommendations/cluster_hash.h"
#include "database/snippets/recommendation_dismissal.h"
#include "sensitive_detector/masking.h"

namespace tavrelo::clipboard::recommendations {

std::vector<MaskedProposal> mask_proposals(std::vector<Proposal> proposals) {
  std::vector<MaskedProposal> masked;
  masked.reserve(proposals.size());
  for (auto& proposal : proposals) {
    auto result = sensitive_detector::mask_sensitive_text(proposal.text);
    masked.push_back({std::move(proposal), std::move(result.text), result.redacted});
  }
  return masked;
}

std::unordered_set<std::string> collapsed_texts(const std::vector<std::string>& snippet_texts) {
  std::unordered_set<std::string> saved;
  for (const auto& text : snippet_texts) saved.insert(database::collapse_whitespace(text));
  return saved;
}

std::vector<MaskedProposal> drop_saved_snippets(std::vector<MaskedProposal> proposals,
                                                const std::unordered_set<std::string>& saved, bool masking) {
  if (saved.empty()) return proposals;
  std::erase_if(proposals, [&](const MaskedProposal& candidate) {
    return saved.contains(database::collapse_whitespace(candidate.proposal.text)) ||
           (masking && saved.contains(database::collapse_whitespace(candidate.masked_text)));
  });
  return proposals;
}

std::vector<RecommendationRow> recommendation_rows(const std::vector<MaskedProposal>& proposals, bool masking,
                                                   const std::optional<std::string>& hash_key) {
  std::vector<RecommendationRow> rows;
  rows.reserve(proposals.size());
  for (const auto& candidate : proposals) {
    const std::string& representative = candidate.proposal.text;
    if (candidate.holds_secret && !hash_key) continue;
    rows.push_back({candidate.holds_secret ? keyed_cluster_hash(*hash_key, representative)
                                           : plain_cluster_hash(representative),
                    masking ? candidate.masked_text : representative, candidate.proposal.weight});
  }
  return rows;
}

}  // namespace tavrelo::clipboard::recommendations
