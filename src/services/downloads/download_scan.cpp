#include "services/downloads/download_scan.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>

#include "services/downloads/download_names.h"
#include "services/downloads/downloads_cache.h"
#include "services/downloads/downloads_folder.h"
#include "services/magic_menu/diagnostics.h"
#include "utils/clock.h"
#include "utils/utf8.h"

namespace tavrelo::downloads {

namespace fs = std::filesystem;

namespace {

std::string path_text(const fs::path& path) {
  return utf8::to_valid(path.native());
}

std::chrono::system_clock::time_point modified_time(const struct stat& info) {
  using namespace std::chrono;
  return system_clock::time_point(duration_cast<system_clock::duration>(seconds(info.st_mtim.tv_sec) +
                                                                        nanoseconds(info.st_mtim.tv_nsec)));
}

class Walk {
 public:
  explicit Walk(char separator) : separator_(separator) {}

  // Lists `folder`; a failure to open it is the caller's to judge.
  std::error_code visit(const fs::path& folder, const std::string& relative_prefix) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return error;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
      if (error) break;
      visit_entry(*entries, relative_prefix);
    }
    return {};
  }

  std::vector<DownloadedFile> take() { return std::move(files_); }

 private:
  void visit_entry(const fs::directory_entry& entry, const std::string& relative_prefix) {
    const std::string name = path_text(entry.path().filename());
    if (is_ignored_download(name)) return;
    std::error_code error;
    // The listing's own type: a link is never entered as a folder.
    const fs::file_type type = entry.symlink_status(error).type();
    if (error) return;
    const std::string relative = relative_prefix + name;
    if (type == fs::file_type::directory) {
      (void)visit(entry.path(), relative + separator_);
      return;
    }
    if (type != fs::file_type::regular && type != fs::file_type::symlink) return;
    struct stat info {};
    if (::stat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    files_.push_back({path_text(entry.path()), name, relative,
                      size_text(static_cast<std::uint64_t>(info.st_size)),
                      is_image_extension(download_extension(name)), unix_millis(modified_time(info))});
  }

  char separator_;
  std::vector<DownloadedFile> files_;
};

// The last named component, so that a folder written with a trailing separator is judged by its
// own name.
std::string own_name(const fs::path& folder) {
  fs::path name = folder.filename();
  if (name.empty()) name = folder.parent_path().filename();
  return path_text(name);
}

}  // namespace

Result<std::vector<DownloadedFile>> scan_folder(const fs::path& folder, char separator) {
  if (is_ignored_download(own_name(folder))) return std::vector<DownloadedFile>{};
  Walk walk(separator);
  if (const std::error_code error = walk.visit(folder, ""))
    return Error(std::string(kUnableToReadFolder) + path_text(folder) + ": " + error.message());
  std::vector<DownloadedFile> files = walk.take();
  std::stable_sort(files.begin(), files.end(), [](const DownloadedFile& a, const DownloadedFile& b) {
    return a.modified_ms > b.modified_ms;
  });
  if (files.size() > kMaxListedDownloads) files.resize(kMaxListedDownloads);
  return files;
}

Status scan_downloads() {
  const std::optional<fs::path> folder = downloads_dir();
  if (!folder) return Error(kDownloadsDirNotFound);
  const auto started = process_clock().steady_now();
  TAVRELO_ASSIGN_OR_RETURN(std::vector<DownloadedFile> files,
                           scan_folder(*folder, download_path_texts()->separator()));
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(process_clock().steady_now() - started);
  magic_menu::write_magic_menu_diagnostic("downloads", "Scanned and sorted " + std::to_string(files.size()) +
                                                           " items in " + std::to_string(elapsed.count()) +
                                                           "ms");
  downloads_cache().replace(std::move(files));
  return {};
}

}  // namespace tavrelo::downloads
