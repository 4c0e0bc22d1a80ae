#include "clipboard/recommendations/analysis_pass.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "clipboard/recommendations/analysis_rows.h"
#include "clipboard/recommendations/cluster_hash.h"
#include "clipboard/recommendations/grouping.h"
#include "clipboard/recommendations/proposal_filter.h"
#include "clipboard/recommendations/recommendation_queries.h"
#include "clipboard/recommendations/recommendation_upsert.h"
#include "database/preference_store.h"
#include "database/shared_connection.h"
#include "utils/log.h"
#include "utils/rfc3339.h"

namespace tavrelo::clipboard::recommendations {

namespace {

constexpr std::string_view kAnalysisPassLogTarget = "tavrelo_lib::clipboard::clustering";

// What the filter and the hashing need from the database, read under one hold of the lock.
struct FilterInputs {
  std::vector<std::string> snippet_texts;
  bool masking = true;
  std::optional<std::string> hash_key;
};

bool masking_enabled(database::Connection& connection) {
  const auto stored = database::read_preference(connection, kMaskProposalsPreference);
  return !(stored.ok() && stored->has_value() && **stored != "true");
}

FilterInputs read_filter_inputs(database::Connection& connection, bool needs_hash_key) {
  // A failed snippet read filters nothing.
  FilterInputs inputs{read_snippet_texts(connection).value_or({}), masking_enabled(connection), std::nullopt};
  if (!needs_hash_key) return inputs;
  if (auto key = load_or_create_cluster_hash_key(connection); key.ok())
    inputs.hash_key = std::move(*key);
  else
    log::warn(
        kAnalysisPassLogTarget,
        "[RECOMMENDATIONS] hashing key unavailable; proposals holding secrets skipped e=" + key.error_text());
  return inputs;
}

}  // namespace

ConnectionAccess shared_connection_access() {
  return [](const ConnectionWork& work) { return database::shared_connection().with_connection(work); };
}

Status run_recommendation_analysis(const ConnectionAccess& access) {
  const auto now = process_clock().now();
  const std::string since = look_back_start(now);
  std::vector<StoredRow> stored;
  TAVRELO_TRY(access([&](database::Connection& connection) -> Status {
    TAVRELO_ASSIGN_OR_RETURN(stored, read_recent_rows(connection, since));
    return {};
  }));

  const std::vector<AnalysisRow> rows = decode_rows(std::move(stored));
  std::vector<MaskedProposal> proposals = mask_proposals(group_rows(rows));
  if (proposals.empty()) return {};

  const bool needs_hash_key =
      std::ranges::any_of(proposals, [](const MaskedProposal& proposal) { return proposal.holds_secret; });
  FilterInputs inputs;
  TAVRELO_TRY(access([&](database::Connection& connection) -> Status {
    inputs = read_filter_inputs(connection, needs_hash_key);
    return {};
  }));

  proposals =
      drop_saved_snippets(std::move(proposals), collapsed_texts(inputs.snippet_texts), inputs.masking);
  const std::vector<RecommendationRow> to_store =
      recommendation_rows(proposals, inputs.masking, inputs.hash_key);
  if (to_store.empty()) return {};
  const std::string now_text = format_rfc3339(now);
  return access([&](database::Connection& connection) {
    return upsert_recommendations(connection, to_store, now_text);
  });
}

}  // namespace tavrelo::clipboard::recommendations
