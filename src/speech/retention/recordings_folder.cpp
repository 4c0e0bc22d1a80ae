#include "speech/retention/recordings_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <string>
#include <system_error>

#include "desktop/files/app_data_folder.h"
#include "speech/speech_log.h"
#include "utils/log.h"
#include "utils/unique_fd.h"

namespace tavrelo::speech {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRecordingsFolderName = "speech_recordings";

struct DirectoryCloser {
  void operator()(DIR* stream) const { closedir(stream); }
};

std::string system_error_text(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// "a.wav" and "a.b.wav" are recordings; ".wav" (a hidden file without extension) and "a.WAV" not.
bool has_wav_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string_view::npos && dot > 0 && name.substr(dot + 1) == "wav";
}

Clock::WallTime modified_at(const struct stat& status) {
  return Clock::WallTime(std::chrono::duration_cast<Clock::WallTime::duration>(
      std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
}

bool old_enough(const struct stat& status, std::optional<std::chrono::seconds> older_than,
                Clock::WallTime now) {
  if (!older_than) return true;
  const Clock::WallTime modified = modified_at(status);
  return modified <= now && now - modified > *older_than;
}

}  // namespace

fs::path speech_recordings_dir() {
  Result<fs::path> app_folder = files::app_data_folder();
  const fs::path folder =
      app_folder ? *app_folder / kRecordingsFolderName : fs::path(".") / "data" / kRecordingsFolderName;
  std::error_code ignored;
  if (!fs::exists(folder, ignored)) fs::create_directories(folder, ignored);
  return folder;
}

Result<std::int64_t> purge_recordings_in(const fs::path& folder,
                                         std::optional<std::chrono::seconds> older_than,
                                         Clock::WallTime now) {
  UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!directory.valid() && errno == ENOENT) return std::int64_t{0};
  std::unique_ptr<DIR, DirectoryCloser> listing;
  if (directory.valid()) {
    // The listing owns a copy of the descriptor; the original stays for the checks and removals.
    const int copy = ::dup(directory.get());
    if (copy >= 0) listing.reset(::fdopendir(copy));
    if (copy >= 0 && !listing) {
      const int failure = errno;
      ::close(copy);
      errno = failure;
    }
  }
  if (!listing) {
    const std::string text = system_error_text(errno);
    log::error(kSpeechLogTarget, "Failed to read recordings dir: " + text);
    return Error(text);
  }
  std::int64_t deleted = 0;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (!has_wav_extension(name)) continue;
    struct stat status {};
    if (::fstatat(directory.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(status.st_mode) || !old_enough(status, older_than, now)) continue;
    if (::unlinkat(directory.get(), entry->d_name, 0) == 0) ++deleted;
  }
  return deleted;
}

Result<std::int64_t> purge_expired_recordings(std::int64_t retention_seconds) {
  if (retention_seconds <= 0) return std::int64_t{0};
  TAVRELO_ASSIGN_OR_RETURN(
      const std::int64_t deleted,
      purge_recordings_in(speech_recordings_dir(), std::chrono::seconds(retention_seconds),
                          process_clock().now()));
  if (deleted > 0)
    log::info(kSpeechLogTarget, "Purged " + std::to_string(deleted) +
                                    " expired temp audio recording WAV files (retention: " +
                                    std::to_string(retention_seconds) + "s)");
  return deleted;
}

Result<std::int64_t> purge_all_recordings() {
  TAVRELO_ASSIGN_OR_RETURN(const std::int64_t deleted,
                           purge_recordings_in(speech_recordings_dir(), std::nullopt, process_clock().now()));
  if (deleted > 0)
    log::info(kSpeechLogTarget,
              "Purged " + std::to_string(deleted) + " temp audio recording WAV files (full cleanup)");
  return deleted;
}

}  // namespace tavrelo::speech
