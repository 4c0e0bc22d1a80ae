#pragma once

// Room src/backup: backups and their restore. Includes only lower rooms (docs/ARCHITECTURE.md).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "snippet_engine/types/group.h"
#include "snippet_engine/types/snippet.h"
#include "utils/json_record.h"
#include "utils/result.h"

// The two JSON documents of a backup archive and the summary the pages show of a backup.
namespace tavrelo::backup {

using PreferenceRow = std::pair<std::string, std::string>;

inline constexpr std::string_view kBackupFormatVersion = "2.0";

// "backup.json", and the whole of a legacy backup file.
struct BackupData {
  std::string version;
  std::string created_at;
  std::string app_version;
  std::vector<snippets::Snippet> snippets;
  std::vector<snippets::Group> groups;
  std::vector<PreferenceRow> preferences;
};

// "manifest.json": what the archive claims to hold, and the hash that proves it.
struct BackupManifest {
  std::string version;
  std::string created_at;
  std::string app_version;
  std::string content_hash;
  std::uint64_t snippet_count = 0;
  std::uint64_t group_count = 0;
  bool has_attachments = false;
};

struct BackupInfo {
  std::string filename;
  std::string created_at;
  std::uint64_t snippet_count = 0;
  std::uint64_t group_count = 0;
  std::uint64_t size_bytes = 0;
  bool has_attachments = false;
};

// SHA-256 over the canonical texts of the three lists, as 64 lower-case hex digits. The canonical
// text is built from the values, so re-indenting or re-escaping the JSON keeps the hash.
std::string compute_backup_hash(const std::vector<snippets::Snippet>& snippets,
                                const std::vector<snippets::Group>& groups,
                                const std::vector<PreferenceRow>& preferences);

// Strict readers: every member required, the JSON reader's texts on failure.
Result<BackupData> parse_backup_data(std::string_view text);
Result<BackupManifest> parse_backup_manifest(std::string_view text);

// Indented by two spaces, no final newline.
std::string write_backup_data(const BackupData& data);
std::string write_backup_manifest(const BackupManifest& manifest);

// The manifest that describes `data`.
BackupManifest manifest_for(const BackupData& data);

Json backup_info_json(const BackupInfo& info);
Json backup_info_list_json(const std::vector<BackupInfo>& infos);

}  // namespace tavrelo::backup

namespace tavrelo::json {

template <>
struct RecordTraits<backup::BackupData> {
  using R = backup::BackupData;
  static constexpr std::string_view name = "BackupData";
  static auto fields() {
    return std::make_tuple(field("version", &R::version), field("created_at", &R::created_at),
                           field("app_version", &R::app_version), field("snippets", &R::snippets),
                           field("groups", &R::groups), field("preferences", &R::preferences));
  }
};

template <>
struct RecordTraits<backup::BackupManifest> {
  using R = backup::BackupManifest;
  static constexpr std::string_view name = "BackupManifest";
  static auto fields() {
    return std::make_tuple(field("version", &R::version), field("created_at", &R::created_at),
                           field("app_version", &R::app_version), field("content_hash", &R::content_hash),
                           field("snippet_count", &R::snippet_count), field("group_count", &R::group_count),
                           field("has_attachments", &R::has_attachments));
  }
};

template <>
struct RecordTraits<backup::BackupInfo> {
  using R = backup::BackupInfo;
  static constexpr std::string_view name = "BackupInfo";
  static auto fields() {
    return std::make_tuple(field("filename", &R::filename), field("created_at", &R::created_at),
                           field("snippet_count", &R::snippet_count), field("group_count", &R::group_count),
                           field("size_bytes", &R::size_bytes),
                           field("has_attachments", &R::has_attachments));
  }
};

}  // namespace tavrelo::json
