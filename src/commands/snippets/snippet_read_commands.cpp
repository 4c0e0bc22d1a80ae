#include "commands/snippets/snippet_read_commands.h"

#include <string>

#include "embeddings/snippet_page_search.h"
#include "snippets/snippet_store.h"
#include "snippet_engine/types/record_json.h"
#include "utils/json_writer.h"

namespace tavrelo::commands {

namespace {

Result<Json> get_snippet_by_uuid(const CommandCall& call) {
  TAVRELO_ASSIGN_OR_RETURN(std::string uuid, call.args.required<std::string>("uuid"));
  TAVRELO_ASSIGN_OR_RETURN(auto snippet, services::fetch_snippet_by_uuid(uuid));
  return snippets::write_snippet_result_json(snippet);
}

Result<Json> get_snippets(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(auto all, services::get_all_snippets());
  return json::write_value(all);
}

Result<Json> get_snippet_summaries(const CommandCall&) {
  TAVRELO_ASSIGN_OR_RETURN(auto summaries, services::list_snippet_summaries());
  return snippets::write_summary_result_json(summaries);
}

Result<Json> get_snippet_summaries_paginated(const CommandCall& call) {
  embeddings::SnippetPageRequest request;
  TAVRELO_ASSIGN_OR_RETURN(request.limit, call.args.optional<std::int64_t>("limit"));
  TAVRELO_ASSIGN_OR_RETURN(request.offset, call.args.optional<std::int64_t>("offset"));
  TAVRELO_ASSIGN_OR_RETURN(request.search, call.args.optional<std::string>("search"));
  TAVRELO_ASSIGN_OR_RETURN(auto page, embeddings::snippet_summaries_page(request));
  return snippets::write_summary_result_json(page);
}

}  // namespace

void register_snippet_read_commands(CommandRegistry& registry) {
  registry.add("get_snippet_by_uuid", get_snippet_by_uuid);
  registry.add("get_snippet_detail", get_snippet_by_uuid);
  registry.add("get_snippets", get_snippets);
  registry.add("get_snippet_summaries", get_snippet_summaries);
  registry.add("get_snippet_summaries_paginated", get_snippet_summaries_paginated);
}

}  // namespace tavrelo::commands
