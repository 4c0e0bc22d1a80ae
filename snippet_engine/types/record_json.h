#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "snippet_engine/types/group.h"
#include "snippet_engine/types/snippet.h"
#include "snippet_engine/types/snippet_summary.h"
#include "utils/json.h"
#include "utils/result.h"

// The exchanged JSON forms: every field in declaration order, absent values as null, variants by
// name. Documents (exports, backups) are indented; command results are compact.
namespace tavrelo::snippets {

// A JSON array of records; one bad record fails the whole list.
Result<std::vector<Snippet>> read_snippet_list_json(const Json& list);
Result<std::vector<Group>> read_group_list_json(const Json& list);

// The "snippets" / "groups" member of a document, as indented text.
std::string write_snippet_json(const std::vector<Snippet>& snippets);
std::string write_group_json(const std::vector<Group>& groups);

Json write_snippet_result_json(const Snippet& snippet);
Json write_summary_result_json(const std::vector<SnippetSummary>& summaries);
Json write_matching_mode_field(MatchingMode mode);
Json write_case_sensitivity_field(CaseSensitivity sensitivity);
Json write_content_type_field(ContentType type);

}  // namespace tavrelo::snippets
