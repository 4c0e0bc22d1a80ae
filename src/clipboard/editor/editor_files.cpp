#include "clipboard/editor/editor_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "clipboard/history/content_types.h"
#include "utils/path_safety.h"
#include "utils/private_folder.h"
#include "utils/unique_fd.h"

namespace tavrelo::clipboard {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEditingFolder = "editing folder";

std::string errno_text(int error = errno) {
  return std::strerror(error);
}

// Per user, so that another user's folder of the same name never stands in the way.
fs::path editor_folder_path(const fs::path& temp) {
  return temp / ("tavrelo_editor_" + std::to_string(::geteuid()));
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

std::string editor_file_name(std::int64_t id, std::string_view content_type) {
  const std::string_view extension = content_type == kImageType      ? "png"
                                     : content_type == kRichTextType ? "html"
                                                                     : "txt";
  return std::string(kEditorFilePrefix) + std::to_string(id) + "." + std::string(extension);
}

Result<fs::path> editor_folder(platform::KnownFolders& folders) {
  TAVRELO_ASSIGN_OR_RETURN(fs::path temp, folders.temp_folder());
  const fs::path folder = editor_folder_path(temp);
  TAVRELO_TRY(open_private_folder(folder, true, kEditingFolder));
  return folder;
}

Result<fs::path> write_editor_file(platform::KnownFolders& folders, std::string_view file_name,
                                   std::span<const std::uint8_t> bytes) {
  if (!is_plain_file_name(file_name)) return Error("Invalid editing file name");
  TAVRELO_ASSIGN_OR_RETURN(fs::path temp, folders.temp_folder());
  const fs::path folder = editor_folder_path(temp);
  TAVRELO_ASSIGN_OR_RETURN(UniqueFd folder_fd, open_private_folder(folder, true, kEditingFolder));
  const std::string name(file_name);
  // A fresh file rather than a truncated one: whatever stood under the name (even a link) is
  // replaced, never written through.
  if (::unlinkat(folder_fd.get(), name.c_str(), 0) != 0 && errno != ENOENT) return Error(errno_text());
  TAVRELO_TRY(write_new_private_file(folder_fd.get(), name, bytes));
  return folder / name;
}

Result<std::size_t> remove_editor_leftovers(platform::KnownFolders& folders) {
  TAVRELO_ASSIGN_OR_RETURN(fs::path temp, folders.temp_folder());
  TAVRELO_ASSIGN_OR_RETURN(UniqueFd folder_fd,
                           open_private_folder(editor_folder_path(temp), false, kEditingFolder));
  if (!folder_fd.valid()) return std::size_t{0};
  // fdopendir takes the descriptor over; the listing gets its own.
  const int listing_fd = ::dup(folder_fd.get());
  if (listing_fd < 0) return Error("Failed to list the editing folder: " + errno_text());
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(listing_fd));
  if (!dir) {
    ::close(listing_fd);
    return Error("Failed to list the editing folder: " + errno_text());
  }
  std::size_t removed = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(kEditorFilePrefix)) continue;
    if (::unlinkat(folder_fd.get(), entry->d_name, 0) == 0) ++removed;
  }
  return removed;
}

}  // namespace tavrelo::clipboard
