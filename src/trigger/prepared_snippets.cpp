#include "trigger/prepared_snippets.h"

#include <utility>

namespace tavrelo::trigger {

PreparedSnippets::PreparedSnippets(services::TriggerSnapshotHandle snippets,
                                   std::unordered_map<std::string, std::string> names, bool complete)
    : snapshot(snippets ? std::move(snippets) : std::make_shared<const services::TriggerSnapshot>()),
      index(snapshot->summaries),
      group_names(std::move(names)),
      complete(complete && snapshot->loaded) {}

}  // namespace tavrelo::trigger
