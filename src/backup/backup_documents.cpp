#include "backup/backup_documents.h"

#include <algorithm>

#include "snippet_engine/types/digest_text.h"
#include "snippet_engine/types/record_json.h"
#include "utils/sha256.h"

namespace tavrelo::backup {

std::string compute_backup_hash(const std::vector<snippets::Snippet>& snippets,
                                const std::vector<snippets::Group>& groups,
                                const std::vector<PreferenceRow>& preferences) {
  Sha256 hash;
  hash.update(snippets::snippet_list_digest_text(snippets));
  hash.update(snippets::group_list_digest_text(groups));
  hash.update(snippets::pair_list_digest_text(preferences));
  return hash.finish_hex();
}

Result<BackupData> parse_backup_data(std::string_view text) {
  return json::read_text<BackupData>(text);
}

Result<BackupManifest> parse_backup_manifest(std::string_view text) {
  return json::read_text<BackupManifest>(text);
}

std::string write_backup_data(const BackupData& data) {
  return json::to_text(json::write_value(data), json::Layout::Pretty);
}

std::string write_backup_manifest(const BackupManifest& manifest) {
  return json::to_text(json::write_value(manifest), json::Layout::Pretty);
}

BackupManifest manifest_for(const BackupData& data) {
  const bool has_attachments =
      std::any_of(data.snippets.begin(), data.snippets.end(),
                  [](const snippets::Snippet& snippet) { return snippet.file_path; });
  return {data.version,         data.created_at,
          data.app_version,     compute_backup_hash(data.snippets, data.groups, data.preferences),
          data.snippets.size(), data.groups.size(),
          has_attachments};
}

Json backup_info_json(const BackupInfo& info) {
  return json::write_value(info);
}

Json backup_info_list_json(const std::vector<BackupInfo>& infos) {
  return json::write_value(infos);
}

}  // namespace tavrelo::backup
