#include "popups/diagnostics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <system_error>

#include "logging/redaction.h"
#include "utils/log.h"
#include "utils/result.h"
#include "utils/rfc3339.h"
#include "utils/unique_fd.h"

namespace tavrelo::magic_menu {

namespace {

namespace fs = std::filesystem;

enum class FolderState { unresolved, usable, unusable };

std::mutex destination_mutex;  // guards the two below
std::optional<fs::path> destination_folder;
FolderState destination_state = FolderState::unresolved;

// Keeps a concurrent rotation from renaming the file a second time, over the first one's ".1".
std::mutex rotation_mutex;

Error system_error_text() {
  return Error(std::error_code(errno, std::generic_category()).message());
}

// The folder lines go to, created on the first line after it was set; none while the file is off.
std::optional<fs::path> writable_folder() {
  std::optional<fs::path> folder;
  std::error_code creation_error;
  {
    std::lock_guard lock(destination_mutex);
    if (!destination_folder || destination_state == FolderState::unusable) return std::nullopt;
    if (destination_state == FolderState::usable) return destination_folder;
    fs::create_directories(*destination_folder, creation_error);
    destination_state = creation_error ? FolderState::unusable : FolderState::usable;
    folder = destination_folder;
  }
  if (!creation_error) return folder;
  log::warn(kDiagnosticsWarnTarget, "Unable to create magic menu diagnostics directory " + folder->string() +
                                        ": " + creation_error.message());
  return std::nullopt;
}

const log::RedactionList& redactions() {
  static const log::RedactionList list = log::build_redaction_list();
  return list;
}

Result<UniqueFd> open_for_append(const fs::path& file) {
  // Owner-only, as the application log: lines name the user's windows and applications.
  UniqueFd fd(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
  if (!fd.valid()) return system_error_text();
  return fd;
}

// Renames a full file to ".1", replacing the older one, unless another writer just did.
void rotate_if_full(const fs::path& file) {
  std::lock_guard lock(rotation_mutex);
  std::error_code error;
  const auto size = fs::file_size(file, error);
  if (error || size < kDiagnosticsRotationBytes) return;
  fs::rename(file, fs::path(file).replace_filename(kRotatedDiagnosticsFileName), error);
}

Status append_line(const fs::path& file, std::string_view line) {
  TAVRELO_ASSIGN_OR_RETURN(UniqueFd fd, open_for_append(file));
  struct stat status {};
  if (::fstat(fd.get(), &status) == 0 &&
      static_cast<std::uintmax_t>(status.st_size) >= kDiagnosticsRotationBytes) {
    fd.reset();
    rotate_if_full(file);
    TAVRELO_ASSIGN_OR_RETURN(fd, open_for_append(file));
  }
  const ssize_t written = ::write(fd.get(), line.data(), line.size());
  if (written < 0) return system_error_text();
  if (static_cast<std::size_t>(written) != line.size())
    return Error("wrote " + std::to_string(written) + " of " + std::to_string(line.size()) + " bytes");
  return {};
}

std::string format_line(std::string_view category, std::string_view message) {
  const std::string redacted = log::redact_log_message(redactions(), message);
  const std::string timestamp = format_local_rfc3339(process_clock().now());
  std::string line;
  line.reserve(timestamp.size() + category.size() + redacted.size() + 8);
  line.append("[").append(timestamp).append("] [").append(category).append("] ").append(redacted).append(
      "\n");
  return line;
}

}  // namespace

void set_diagnostics_folder(std::optional<fs::path> folder) {
  std::lock_guard lock(destination_mutex);
  destination_folder = std::move(folder);
  destination_state = FolderState::unresolved;
}

std::optional<fs::path> diagnostics_folder() {
  std::lock_guard lock(destination_mutex);
  return destination_folder;
}

void write_magic_menu_diagnostic(std::string_view category, std::string_view message) {
  log::info("MAGIC_MENU::" + std::string(category), message);
  const auto folder = writable_folder();
  if (!folder) return;
  const fs::path file = *folder / kDiagnosticsFileName;
  try {
    if (auto written = append_line(file, format_line(category, message)); !written)
      log::warn(kDiagnosticsWarnTarget,
                "Unable to write magic menu diagnostic " + file.string() + ": " + written.error_text());
  } catch (...) {
    // Out of memory: the line is dropped; a diagnostic never fails its caller.
  }
}

}  // namespace tavrelo::magic_menu
