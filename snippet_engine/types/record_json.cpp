#include "snippet_engine/types/record_json.h"

#include "utils/json_reader.h"
#include "utils/json_writer.h"

namespace tavrelo::snippets {

Result<std::vector<Snippet>> read_snippet_list_json(const Json& list) {
  return json::read_value<std::vector<Snippet>>(list);
}

Result<std::vector<Group>> read_group_list_json(const Json& list) { return json::read_value<std::vector<Group>>(list); }

std::string write_snippet_json(const std::vector<Snippet>& snippets) {
  return json::to_text(json::write_value(snippets), json::Layout::Pretty);
}

std::string write_group_json(const std::vector<Group>& groups) {
  return json::to_text(json::write_value(groups), json::Layout::Pretty);
}

Json write_snippet_result_json(const Snippet& snippet) { return json::write_value(snippet); }

Json write_summary_result_json(const std::vector<SnippetSummary>& summaries) { return json::write_value(summaries); }

Json write_matching_mode_field(MatchingMode mode) { return json::write_value(mode); }
Json write_case_sensitivity_field(CaseSensitivity sensitivity) { return json::write_value(sensitivity); }
Json write_content_type_field(ContentType type) { return json::write_value(type); }

}  // namespace tavrelo::snippets
