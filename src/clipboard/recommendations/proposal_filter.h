#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "clipboard/recommendations/grouping.h"

// From groups to the rows to store: proposals that are already snippets are dropped, secrets are
// masked out of the stored text, and each row gets its cluster hash.
namespace tavrelo::clipboard::recommendations {

struct MaskedProposal {
  Proposal proposal;
  std::string masked_text;    // the representative with its sensitive spans masked
  bool holds_secret = false;  // masking changed the text
};

struct RecommendationRow {
  std::string cluster_hash;
  std::string text;
  std::int64_t count = 0;
  bool operator==(const RecommendationRow&) const = default;
};

std::vector<MaskedProposal> mask_proposals(std::vector<Proposal> proposals);

// The saved snippets' texts in the form proposals are compared in: white space collapsed.
std::unordered_set<std::string> collapsed_texts(const std::vector<std::string>& snippet_texts);

// Drops a proposal whose collapsed text is a saved snippet; with masking on, also one whose
// collapsed masked text is.
std::vector<MaskedProposal> drop_saved_snippets(std::vector<MaskedProposal> proposals,
                                                const std::unordered_set<std::string>& saved, bool masking);

// The stored text is the masked one with masking on. A text that held a secret is hashed under
// `hash_key`; without a key such a proposal is left out rather than named by a bare digest.
std::vector<RecommendationRow> recommendation_rows(const std::vector<MaskedProposal>& proposals, bool masking,
                                                   const std::optional<std::string>& hash_key);

}  // namespace tavrelo::clipboard::recommendations
