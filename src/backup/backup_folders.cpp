#include "backup/backup_folders.h"

#include <algorithm>

#include "database/shared_connection.h"
#include "snippets/attachment_paths.h"
#include "utils/threads/guarded_value.h"
#include "utils/utf8.h"

namespace tavrelo::backup {

namespace fs = std::filesystem;

namespace {

fs::path created(fs::path folder) {
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  return folder;
}

bool is_candidate_name(std::string_view name) {
  return (name.ends_with(".zip") || name.ends_with(".json")) &&
         (name.starts_with("backup_") || name.starts_with("tavrelo_backup_")) &&
         name.find("manifest") == std::string_view::npos;
}

GuardedValue<std::shared_ptr<platform::KnownFolders>>& known_folders_slot() {
  static GuardedValue<std::shared_ptr<platform::KnownFolders>> slot;
  return slot;
}

bool lies_inside(const fs::path& folder, const fs::path& path) {
  auto inner = path.begin();
  for (const auto& part : folder) {
    if (inner == path.end() || *inner != part) return false;
    ++inner;
  }
  return inner != path.end();
}

}  // namespace

fs::path backups_dir_in(const fs::path& data_dir) {
  return data_dir / "backups";
}

std::optional<fs::path> persistent_backup_dir(platform::KnownFolders& folders) {
  auto documents = folders.path(platform::KnownFolder::documents);
  if (!documents.ok()) return std::nullopt;
  return created(*documents / "Tavrelo Backups");
}

BackupPlaces backup_places(platform::KnownFolders* folders) {
  const auto database = database::recorded_database_path();
  BackupPlaces places;
  places.data_dir = database ? fs::path(*database).parent_path() : fs::path(".");
  places.backups = created(backups_dir_in(places.data_dir));
  if (folders) places.mirror = persistent_backup_dir(*folders);
  if (database) places.attachments = services::attachments_dir_in(places.data_dir);
  return places;
}

BackupPlaces backup_places() {
  return backup_places(known_folders_slot().get().get());
}

void set_backup_known_folders(std::shared_ptr<platform::KnownFolders> folders) {
  known_folders_slot().set(std::move(folders));
}

std::vector<BackupCandidate> backup_candidates(const fs::path& folder) {
  std::vector<BackupCandidate> candidates;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return candidates;
  for (auto entry = fs::begin(entries); entry != fs::end(entries); entry.increment(error)) {
    if (error) break;
    if (!is_candidate_name(utf8::to_valid(entry->path().filename().string()))) continue;
    std::error_code time_error;
    auto modified = fs::last_write_time(entry->path(), time_error);
    if (time_error) modified = fs::file_time_type::clock::from_sys(std::chrono::system_clock::time_point{});
    candidates.push_back({entry->path(), modified});
  }
  std::stable_sort(
      candidates.begin(), candidates.end(),
      [](const BackupCandidate& a, const BackupCandidate& b) { return a.modified > b.modified; });
  return candidates;
}

Result<std::size_t> prune_backups(const fs::path& folder, std::size_t keep,
                                  std::optional<std::string_view> current_name) {
  std::error_code error;
  if (!fs::exists(folder, error)) return std::size_t{0};
  fs::directory_iterator probe(folder, error);
  if (error) return Error("Failed to read backup directory: " + error.message());
  auto candidates = backup_candidates(folder);
  if (current_name) {
    const auto current = std::find_if(candidates.begin(), candidates.end(), [&](const BackupCandidate& c) {
      return c.path.filename() == fs::path(*current_name);
    });
    if (current != candidates.end()) {
      candidates.erase(current);
      if (keep > 0) --keep;
    }
  }
  std::size_t removed = 0;
  for (std::size_t i = keep; i < candidates.size(); ++i)
    if (remove_backup_file(candidates[i].path).ok()) ++removed;
  return removed;
}

Status remove_backup_file(const fs::path& path) {
  fs::path base = path;
  const bool was_zip = base.extension() == ".zip";
  base.replace_extension();
  if (!was_zip) base.replace_extension();
  std::error_code error;
  if (fs::exists(fs::symlink_status(path, error))) {
    fs::remove(path, error);
    if (error) return Error("Failed to delete backup: " + error.message());
  }
  fs::path companion = base;
  companion += ".manifest.json";
  fs::remove(companion, error);
  return {};
}

Result<fs::path> backup_file_path(const fs::path& backups, std::string_view filename) {
  const Error invalid{std::string(kInvalidFilename)};
  if (filename.empty() || filename.find("..") != std::string_view::npos ||
      filename.find_first_of(std::string_view("/\\\0:", 4)) != std::string_view::npos)
    return invalid;
  std::error_code error;
  const fs::path folder = fs::weakly_canonical(backups, error);
  if (error) return invalid;
  const fs::path joined = fs::weakly_canonical(folder / fs::path(std::string(filename)), error);
  if (error || !lies_inside(folder, joined)) return invalid;
  return folder / fs::path(std::string(filename));
}

}  // namespace tavrelo::backup
