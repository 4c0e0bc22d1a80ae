#include "services/magic_menu/staged_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "clipboard/editor/temp_files.h"
#include "platform/local/fd_io.h"
#include "utils/base64.h"
#include "utils/path_safety.h"
#include "utils/random.h"
#include "utils/unique_fd.h"
#include "utils/utf8.h"

namespace tavrelo::magic_menu {

namespace {

constexpr std::string_view kFallbackStem = "snippet_file.";
constexpr std::string_view kFallbackExtension = "bin";
constexpr int kFolderAttempts = 8;

std::string errno_text() {
  return std::strerror(errno);
}

Error folder_error(std::string_view cause) {
  return Error("Failed to create temp directory: " + std::string(cause));
}

Error write_error(std::string_view cause) {
  return Error("Failed to write temp file: " + std::string(cause));
}

bool usable_name(std::string_view name) {
  return is_plain_file_name(name) && utf8::is_valid(name);
}

// The shared temp folder, opened without following a link and accepted only as a folder of this
// user; it is made the user's alone, since every copy lives below it.
Result<UniqueFd> open_temp_root(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return folder_error(errno_text());
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) return folder_error(errno_text());
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return folder_error(errno_text());
  if (info.st_uid != ::geteuid()) return folder_error("the folder belongs to another user");
  if ((info.st_mode & 077) != 0 && ::fchmod(fd.get(), 0700) != 0) return folder_error(errno_text());
  return fd;
}

// A folder with a random name that did not exist before this call.
Result<std::pair<std::string, UniqueFd>> make_fresh_folder(int root) {
  for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
    std::string name = "copy-" + new_uuid_v4();
    if (::mkdirat(root, name.c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;
      return folder_error(errno_text());
    }
    UniqueFd fd(::openat(root, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) return folder_error(errno_text());
    return std::pair{std::move(name), std::move(fd)};
  }
  return folder_error("no fresh folder name was free");
}

}  // namespace

std::string staged_file_name(const snippets::Snippet& snippet) {
  if (snippet.file_path) {
    if (const auto last = usable_final_component(*snippet.file_path)) return std::string(*last);
  }
  const bool has_type = snippet.file_type && !snippet.file_type->empty();
  std::string name =
      std::string(kFallbackStem) + (has_type ? *snippet.file_type : std::string(kFallbackExtension));
  // A type that would leave the folder or break the name falls back to the neutral one.
  return usable_name(name) ? name : std::string(kFallbackStem) + std::string(kFallbackExtension);
}

Result<std::filesystem::path> stage_file_copy(platform::KnownFolders& folders, std::string_view file_name,
                                              std::string_view base64) {
  auto bytes = base64_decode(base64);
  if (!bytes.ok()) return Error("Failed to decode base64 file data: " + bytes.error_text());
  if (!usable_name(file_name)) return write_error("invalid file name");
  auto folder = clipboard::injection_temp_folder(folders);
  if (!folder.ok()) return folder_error(folder.error_text());
  TAVRELO_ASSIGN_OR_RETURN(UniqueFd root, open_temp_root(*folder));
  TAVRELO_ASSIGN_OR_RETURN(auto fresh, make_fresh_folder(root.get()));
  const std::string name(file_name);
  UniqueFd file(
      ::openat(fresh.second.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.valid()) return write_error(errno_text());
  if (!platform::local::write_all(file.get(), *bytes)) {
    Error failed = write_error(errno_text());
    // A half-written copy must not be pasted later by its name.
    ::unlinkat(fresh.second.get(), name.c_str(), 0);
    ::unlinkat(root.get(), fresh.first.c_str(), AT_REMOVEDIR);
    return failed;
  }
  return *folder / fresh.first / std::filesystem::path(std::u8string(file_name.begin(), file_name.end()));
}

}  // namespace tavrelo::magic_menu
