#include "migration/beeftext_import.h"

#include <unordered_map>

#include "snippets/group_store.h"
#include "utils/json_reader.h"

namespace tavrelo::migration {

namespace {

constexpr std::int32_t kLegacyLooseMatching = 1;
constexpr std::int32_t kLegacyCaseInsensitive = 1;

// Legacy group uuid (empty when it has none) → the group created for it; a later group with the
// same uuid wins.
std::unordered_map<std::string, std::string> create_groups(const std::vector<BeeftextGroup>& groups,
                                                           ImportResult& result) {
  std::unordered_map<std::string, std::string> created_for;
  for (const auto& group : groups) {
    const auto created = services::new_group_with_name(group.name, group.description);
    if (auto inserted = services::insert_group(created); inserted.ok()) {
      created_for[group.uuid.value_or("")] = created.uuid;
      ++result.groups_imported;
    } else {
      result.errors.push_back("Group '" + group.name + "': " + inserted.error_text());
    }
  }
  return created_for;
}

snippets::Snippet snippet_from_combo(const BeeftextCombo& combo,
                                     const std::unordered_map<std::string, std::string>& groups) {
  std::optional<std::string> group_id;
  if (combo.group)
    if (const auto created = groups.find(*combo.group); created != groups.end()) group_id = created->second;
  auto record = snippets::new_snippet(combo.name, combo.keyword, combo.snippet, combo.description, group_id);
  record.matching_mode = combo.matching_mode == kLegacyLooseMatching ? snippets::MatchingMode::Loose
                                                                     : snippets::MatchingMode::Strict;
  record.case_sensitivity = combo.case_sensitivity == kLegacyCaseInsensitive
                                ? snippets::CaseSensitivity::CaseInsensitive
                                : snippets::CaseSensitivity::CaseSensitive;
  record.enabled = combo.enabled.value_or(true);
  return record;
}

}  // namespace

Result<BeeftextFile> read_beeftext_file(std::string_view content) {
  return json::read_text<BeeftextFile>(content);
}

Result<ImportResult> import_legacy_beeftext(std::string_view content, ImportMode mode) {
  auto file = read_beeftext_file(content);
  if (!file.ok()) return Error(std::string(kBeeftextParseFailed) + file.error_text());
  for (const auto& combo : file->combos)
    TAVRELO_TRY(refuse_executable_tokens({combo.keyword, combo.name, combo.snippet, combo.description}));

  ImportResult result;
  const auto groups = create_groups(file->groups, result);
  ClashResolver resolver(mode, stored_keyword_table(), result);
  resolver.remember_inserts();
  resolver.write_pass([&](services::SnippetWriteBatch& batch) {
    for (const auto& combo : file->combos) resolver.apply(batch, snippet_from_combo(combo, groups));
  });
  finish_import();
  return result;
}

}  // namespace tavrelo::migration
