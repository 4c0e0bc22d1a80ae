#include "backup/backup_listing.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "backup/zip_archive.h"
#include "utils/utf8.h"

namespace tavrelo::backup {

namespace fs = std::filesystem;

namespace {

std::optional<BackupManifest> archive_manifest(const fs::path& path) {
  auto archive = ZipReader::open(path);
  if (!archive.ok()) return std::nullopt;
  auto index = archive->locate("manifest.json");
  if (!index.ok()) return std::nullopt;
  auto text = archive->read(*index, kMaxDocumentEntryBytes);
  if (!text.ok()) return std::nullopt;
  auto manifest = parse_backup_manifest(*text);
  if (!manifest.ok()) return std::nullopt;
  return std::move(manifest).value();
}

std::optional<BackupData> legacy_document(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  if (error || size > kMaxDocumentEntryBytes) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto data = parse_backup_data(text);
  if (!data.ok()) return std::nullopt;
  return std::move(data).value();
}

std::optional<BackupInfo> summary_of(const fs::directory_entry& entry) {
  const std::string name = utf8::to_valid(entry.path().filename().string());
  const auto extension = entry.path().extension();
  std::error_code error;
  const auto size = entry.file_size(error);
  const std::uint64_t size_bytes = error ? 0 : size;
  if (extension == ".zip") {
    const auto manifest = archive_manifest(entry.path());
    if (!manifest) return std::nullopt;
    return BackupInfo{name,       manifest->created_at,     manifest->snippet_count, manifest->group_count,
                      size_bytes, manifest->has_attachments};
  }
  if (extension == ".json" && name.find("manifest") == std::string::npos) {
    const auto data = legacy_document(entry.path());
    if (!data) return std::nullopt;
    return BackupInfo{name, data->created_at, data->snippets.size(), data->groups.size(), size_bytes, false};
  }
  return std::nullopt;
}

}  // namespace

std::vector<BackupInfo> list_backups_in(const fs::path& folder) {
  std::vector<BackupInfo> infos;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return infos;
  for (auto entry = fs::begin(entries); entry != fs::end(entries); entry.increment(error)) {
    if (error) break;
    if (auto info = summary_of(*entry)) infos.push_back(std::move(*info));
  }
  std::stable_sort(infos.begin(), infos.end(),
                   [](const BackupInfo& a, const BackupInfo& b) { return a.created_at > b.created_at; });
  return infos;
}

}  // namespace tavrelo::backup
