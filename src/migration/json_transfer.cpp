#include "migration/json_transfer.h"

#include <unordered_map>
#include <unordered_set>

#include "snippets/group_store.h"
#include "snippets/snippet_store.h"
#include "utils/json_reader.h"
#include "utils/json_writer.h"
#include "utils/random.h"
#include "utils/rfc3339.h"

namespace tavrelo::migration {

namespace {

Status refuse_executable_snippets(const ExportData& document) {
  for (const auto& snippet : document.snippets)
    TAVRELO_TRY(
        refuse_executable_tokens({snippet.keyword, snippet.name, snippet.snippet, snippet.description}));
  return {};
}

std::unordered_set<std::string> stored_snippet_uuids() {
  std::unordered_set<std::string> uuids;
  if (auto stored = services::get_all_snippets(); stored.ok())
    for (const auto& snippet : *stored) uuids.insert(snippet.uuid);
  return uuids;
}

// Document group uuid → the stored group its snippets join: one of the same name, or a new one.
std::unordered_map<std::string, std::string> import_groups(const std::vector<snippets::Group>& groups,
                                                           ImportResult& result) {
  const NameTable stored = stored_group_name_table();
  std::unordered_map<std::string, std::string> mapped;
  for (const auto& group : groups) {
    if (const auto same_name = stored.find(group.name); same_name != stored.end()) {
      mapped[group.uuid] = same_name->second;
      continue;
    }
    const auto created = services::new_group_with_name(group.name, group.description);
    if (auto inserted = services::insert_group(created); inserted.ok()) {
      mapped[group.uuid] = created.uuid;
      ++result.groups_imported;
    } else {
      result.errors.push_back("Group '" + group.name + "': " + inserted.error_text());
    }
  }
  return mapped;
}

}  // namespace

std::string render_export_json(std::vector<snippets::Group> groups, std::vector<snippets::Snippet> snippets) {
  const ExportData document{std::string(kExportVersion), now_rfc3339(), std::move(groups),
                            std::move(snippets)};
  return json::to_text(json::write_value(document), json::Layout::Pretty);
}

Result<ImportResult> import_json(std::string_view content, ImportMode mode) {
  auto document = json::read_text<ExportData>(content);
  if (!document.ok()) return Error(std::string(kJsonParseFailed) + document.error_text());
  TAVRELO_TRY(refuse_executable_snippets(*document));

  ImportResult result;
  const auto group_map = import_groups(document->groups, result);
  ClashResolver resolver(mode, stored_keyword_table(), result);
  if (mode == ImportMode::AddInsert) {
    // A copy must not collide with the snippet it was exported from.
    resolver.before_insert([taken = stored_snippet_uuids()](snippets::Snippet& record) mutable {
      if (!taken.insert(record.uuid).second) {
        record.uuid = new_uuid_v4();
        taken.insert(record.uuid);
      }
    });
  }
  resolver.write_pass([&](services::SnippetWriteBatch& batch) {
    for (auto& snippet : document->snippets) {
      const auto group = group_map.find(snippet.group_id.value_or(""));
      snippet.group_id = group == group_map.end() ? std::nullopt : std::optional<std::string>(group->second);
      resolver.apply(batch, std::move(snippet));
    }
  });
  finish_import();
  return result;
}

}  // namespace tavrelo::migration
