#include "snippets/attachment_service.h"

#include <unistd.h>

#include <algorithm>

#include "snippets/attachment_paths.h"
#include "snippets/snippet_hooks.h"
#include "utils/path_safety.h"
#include "utils/private_folder.h"
#include "utils/random.h"
#include "utils/utf8.h"

namespace tavrelo::services {

namespace fs = std::filesystem;

namespace {

Result<fs::path> attachment_root() {
  auto root = attachments_dir();
  if (!root) return Error(std::string(kNoAttachmentsDir));
  return *root;
}

// root/uuid, when uuid names one folder strictly inside the root.
Result<fs::path> snippet_folder_in(const fs::path& root, std::string_view uuid) {
  TAVRELO_TRY(check_snippet_folder_name(uuid));
  return root / std::string(uuid);
}

constexpr std::string_view kStagingFolder = "staging folder";

Result<std::string> path_text(const fs::path& path, std::string_view failure) {
  std::string text = path.string();
  if (!utf8::is_valid(text)) return Error(std::string(failure));
  return text;
}

}  // namespace

Result<std::string> save_attachment_file(std::span<const std::uint8_t> bytes) {
  const fs::path folder = staging_dir();
  TAVRELO_ASSIGN_OR_RETURN(const UniqueFd folder_fd, open_private_folder(folder, true, kStagingFolder));
  const std::string name = new_uuid_v4() + ".bin";
  TAVRELO_TRY(write_new_private_file(folder_fd.get(), name, bytes));
  return path_text(folder / name, "Failed to convert staged path to string");
}

Result<std::string> store_attachment_bytes_in(const fs::path& root, std::string_view uuid, std::string_view name,
                                              std::span<const std::uint8_t> bytes) {
  TAVRELO_ASSIGN_OR_RETURN(fs::path folder, snippet_folder_in(root, uuid));
  TAVRELO_TRY(create_folders(root));
  TAVRELO_TRY(create_folders(folder));
  const fs::path file = folder / stored_file_name(name);
  TAVRELO_TRY(write_file_bytes(file, bytes));
  return path_text(file, "Failed to convert path to string");
}

Result<std::string> store_attachment_bytes(std::string_view uuid, std::string_view name,
                                           std::span<const std::uint8_t> bytes) {
  TAVRELO_ASSIGN_OR_RETURN(fs::path root, attachment_root());
  return store_attachment_bytes_in(root, uuid, name, bytes);
}

Result<std::string> store_staged_attachment(std::string_view uuid, std::string_view name,
                                            std::string_view staged_path) {
  const fs::path folder = staging_dir();
  TAVRELO_ASSIGN_OR_RETURN(const UniqueFd folder_fd, open_private_folder(folder, true, kStagingFolder));
  std::error_code error;
  const fs::path canonical_folder = fs::canonical(folder, error);
  if (error) return Error(error.message());
  const fs::path canonical_staged = fs::canonical(fs::path(staged_path), error);
  if (error) return Error("Invalid staged path: " + error.message());
  // Only a file the staging made: one directly in the folder, read through the folder checked.
  if (canonical_staged.parent_path() != canonical_folder) return Error(std::string(kOutsideStaging));
  const std::string staged_name = canonical_staged.filename().string();
  auto bytes = read_private_file(folder_fd.get(), staged_name);
  if (!bytes.ok()) return Error("Failed to read staged attachment: " + bytes.error_text());
  TAVRELO_ASSIGN_OR_RETURN(std::string stored, store_attachment_bytes(uuid, name, *bytes));
  ::unlinkat(folder_fd.get(), staged_name.c_str(), 0);
  return stored;
}

Status delete_attachment_file(std::string_view uuid, std::string_view file_name) {
  if (!has_uuid_characters(uuid)) return Error(std::string(kInvalidUuid));
  TAVRELO_ASSIGN_OR_RETURN(fs::path root, attachment_root());
  const auto name = last_file_name_component(file_name);
  if (!name) return Error(std::string(kInvalidFileName));
  TAVRELO_ASSIGN_OR_RETURN(fs::path folder, snippet_folder_in(root, uuid));
  const fs::path file = folder / *name;
  std::error_code error;
  if (!fs::exists(file, error)) return {};
  if (fs::is_directory(file, error)) return Error("Is a directory");
  fs::remove(file, error);
  if (error) return Error(error.message());
  return {};
}

void remove_snippet_folder(std::string_view uuid) {
  const auto root = attachments_dir();
  if (!root) return;
  auto folder = snippet_folder_in(*root, uuid);
  if (!folder.ok()) return;
  std::error_code error;
  if (fs::exists(*folder, error)) fs::remove_all(*folder, error);
}

void remove_snippet_files_except(std::string_view uuid, const std::vector<std::string>& keep) {
  const auto root = attachments_dir();
  if (!root) return;
  auto folder = snippet_folder_in(*root, uuid);
  if (!folder.ok()) return;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(*folder, error)) {
    const std::string name = entry.path().filename().string();
    if (std::find(keep.begin(), keep.end(), name) != keep.end()) continue;
    std::error_code ignored;
    fs::remove_all(entry.path(), ignored);
  }
}

bool copy_snippet_folder(std::string_view from_uuid, std::string_view to_uuid) {
  const auto root = attachments_dir();
  if (!root) return false;
  auto from = snippet_folder_in(*root, from_uuid);
  auto to = snippet_folder_in(*root, to_uuid);
  if (!from.ok() || !to.ok()) return false;
  std::error_code error;
  if (!fs::is_directory(*from, error)) return false;
  fs::directory_iterator entries(*from, error);
  if (error) return false;
  fs::create_directories(*to, error);
  for (const auto& entry : entries) {
    std::error_code ignored;
    if (entry.is_regular_file(ignored))
      fs::copy_file(entry.path(), *to / entry.path().filename(), fs::copy_options::overwrite_existing, ignored);
  }
  return true;
}

Status open_snippet_attachments(std::string_view uuid) {
  TAVRELO_ASSIGN_OR_RETURN(fs::path root, attachment_root());
  TAVRELO_ASSIGN_OR_RETURN(fs::path folder, snippet_folder_in(root, uuid));
  std::error_code error;
  if (!fs::is_directory(folder, error)) return Error(std::string(kAttachmentsFolderNotFound));
  return open_folder(folder);
}

}  // namespace tavrelo::services
