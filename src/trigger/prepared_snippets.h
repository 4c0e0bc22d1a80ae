#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "snippets/trigger_snapshot.h"
#include "trigger/keyword_index.h"

namespace tavrelo::trigger {

// What the typing monitor matches against: one trigger snapshot with its keyword index and the
// names of the groups its snippets belong to, all made off the trigger worker. Never changed
// after it is made; shared by handle.
struct PreparedSnippets {
  services::TriggerSnapshotHandle snapshot;
  KeywordIndex index;
  // Group uuid to name; a group missing here makes its snippets plain ones.
  std::unordered_map<std::string, std::string> group_names;
  // False when a read failed: the set is asked for again on the next key.
  bool complete = true;

  explicit PreparedSnippets(services::TriggerSnapshotHandle snippets,
                            std::unordered_map<std::string, std::string> names = {}, bool complete = true);

  const std::vector<snippets::SnippetSummary>& summaries() const { return snapshot->summaries; }
};

using PreparedSnippetsHandle = std::shared_ptr<const PreparedSnippets>;

}  // namespace tavrelo::trigger
